// The App actions menu. No menu is open on a first paint, so only its trigger comes with the page:
// the platform's menu trigger, which stands in until the menu's code is in and opens the menu from
// a press or a key made before. The items and the dialogs they open load on demand with the first
// opening, and stay mounted after it, since a dialog outlives the menu that opened it.
import { MoreHorizontal } from 'lucide-react';
import { useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import { DropdownMenu, DropdownMenuTrigger, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import type { AppActionsMenuProps } from './AppActionsMenu';

const appActionsMenu = onDemandModule(() => import('./AppActionsMenu'));
const AppActionsMenuItems = appActionsMenu.view((module) => module.AppActionsMenuItems);

const TRIGGER_CLASSES = mergeClassNames(
  'inline-flex size-6 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-secondary-hover hover:text-foreground',
  FOCUS_RING_CLASSES,
);

export function AppActionsMenuOnDemand({ app, className, icon, onRenamed, onRequestRename }: AppActionsMenuProps) {
  const { t } = useTexts('sidebar');
  const name = t('appMenu.actionsFor', { name: app.name });
  const [open, setOpen] = useState(false);
  const [opened, setOpened] = useState(false);
  const [itemsShown, setItemsShown] = useState(false);
  const onOpenChange = (next: boolean) => {
    // Until the items show, the menu is opening: a second press on its trigger does not close it.
    if (!next && !itemsShown) return;
    if (next) setOpened(true);
    setOpen(next);
  };
  return (
    <DropdownMenu modal={false} deferred open={open} onOpenChange={onOpenChange}>
      <DropdownMenuTrigger
        aria-label={name}
        title={name}
        data-pinned-action=""
        data-testid={`app-actions-${app.id}`}
        className={mergeClassNames(TRIGGER_CLASSES, className)}
      >
        {icon ?? <MoreHorizontal aria-hidden="true" className="size-4" />}
      </DropdownMenuTrigger>
      {opened ? <AppActionsMenuItems app={app} open={open} onShown={setItemsShown} onRenamed={onRenamed} onRequestRename={onRequestRename} /> : null}
    </DropdownMenu>
  );
}
