// The actions of one App (the sidebar's pinned row, the Apps page, a project's overview): pin or
// unpin it, rename it and, for its creator, delete it. These are the menu's items, loaded with its
// first opening (./appActionsMenuOnDemand.tsx holds the trigger); the dialogs load when one first opens.
import { useEffect, useState, type ReactNode } from 'react';
import { useAuthSession } from '../../identity';
import { invalidateProjectApps } from '../../platform/cache';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import { DropdownMenuContent, DropdownMenuItem, toast } from '../../platform/ui';
import { setAppPinned, usePinnedApps } from './pinnedApps';
import type { AppSummary } from '../catalog/appsClient';
import { deleteApp, renameApp } from './appChanges';

const appDialogs = onDemandModule(() => import('./appDialogs'));
const RenameAppDialogOnDemand = appDialogs.view((views) => views.RenameAppDialog);
const DeleteAppDialogOnDemand = appDialogs.view((views) => views.DeleteAppDialog);

/** The delete item reads the same in every language. */
export const DELETE_APP_MENU_TEXT = 'Delete';

export interface AppActionsMenuProps {
  app: AppSummary;
  className?: string;
  onRenamed?: (app: AppSummary) => void;
  /** The caller shows its own rename dialog. */
  onRequestRename?: () => void;
  icon?: ReactNode;
}

export interface AppActionsMenuItemsProps extends Pick<AppActionsMenuProps, 'app' | 'onRenamed' | 'onRequestRename'> {
  open: boolean;
  /** Told once the items are in, so the menu's trigger may close it from then on. */
  onShown: (shown: true) => void;
}

type OpenDialog = 'rename' | 'delete' | null;

export function AppActionsMenuItems({ app, open, onShown, onRenamed, onRequestRename }: AppActionsMenuItemsProps) {
  const { t } = useTexts('sidebar');
  const pins = usePinnedApps();
  const userId = useAuthSession().data?.user.id ?? null;
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const pinned = pins.apps.some((entry) => entry.id === app.id);
  const pending = pins.pending.has(app.id);
  const pinTitle = pins.error ? t('appMenu.pinsLoadError') : pending || pins.loading ? t('appMenu.loadingPins') : undefined;
  useEffect(() => onShown(true), [onShown]);

  const togglePin = () => {
    setAppPinned(app, !pinned).catch(() => toast.error(t('appMenu.pinFailed')));
  };
  const rename = async (appId: string, nextName: string) => {
    const renamed = await renameApp(appId, nextName);
    onRenamed?.(renamed);
    invalidateProjectApps('');
    toast.success(t('appMenu.renamed'));
  };

  return (
    <>
      {open ? (
        <DropdownMenuContent
          align="end"
          className="w-48"
          onCloseAutoFocus={(event: Event) => {
            if (dialog !== null) event.preventDefault();
          }}
        >
          <DropdownMenuItem disabled={pending || pins.loading || pins.error} title={pinTitle} onSelect={togglePin} data-testid={`app-pin-${app.id}`}>
            {pending ? t('pinning.updatingEllipsis') : pinned ? t('actions.unpin') : t('actions.pin')}
          </DropdownMenuItem>
          <DropdownMenuItem onSelect={() => (onRequestRename ? onRequestRename() : setDialog('rename'))} data-testid={`app-rename-${app.id}`}>
            {t('actions.rename')}
          </DropdownMenuItem>
          {userId !== null && app.createdBy === userId ? (
            <DropdownMenuItem
              className="text-destructive focus:text-destructive data-highlighted:text-destructive"
              onSelect={() => setDialog('delete')}
              data-testid={`app-delete-${app.id}`}
            >
              {DELETE_APP_MENU_TEXT}
            </DropdownMenuItem>
          ) : null}
        </DropdownMenuContent>
      ) : null}
      {dialog === 'rename' ? <RenameAppDialogOnDemand app={app} onClose={() => setDialog(null)} onRename={rename} /> : null}
      {dialog === 'delete' ? <DeleteAppDialogOnDemand app={app} onClose={() => setDialog(null)} onDelete={deleteApp} /> : null}
    </>
  );
}
