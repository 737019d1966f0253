// The options menu of a sessions page row (pin, rename, change or leave its project, delete). The
// list mounts one, open, around the options button of the row it was asked for, and drops it when
// it closes.
import { useRef, type FocusEvent, type ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from '../../platform/ui';
import type { Chat } from './chatRecord';
import type { ChatProjectOption } from './chatWorkspaceHosts';
import type { RowMenuOpening } from './SessionRow';
import { SessionChangeProjectMenu } from './SessionChangeProjectMenu';

export interface SessionRowMenuProps {
  session: Chat;
  trigger: ReactNode;
  opening: RowMenuOpening;
  onClose: () => void;
  pinned: boolean;
  pinning: boolean;
  onTogglePin: (session: Chat, pinned: boolean) => void;
  onRename: (session: Chat) => void;
  onDelete: (session: Chat) => void;
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
  /** This row's project change runs. */
  changing: boolean;
  /** Some row's project change runs. */
  anyChanging: boolean;
  onChangeProject: (session: Chat, project: ChatProjectOption) => void;
  onRemoveFromProject: (session: Chat) => void;
}

export function SessionRowMenu(props: SessionRowMenuProps) {
  const { session } = props;
  const { t } = useTexts('sidebar');
  const handedOn = useRef(false);
  const removeHint = props.changing ? t('hints.waitForChange') : (session.projectId ?? null) === null ? t('hints.noProject') : undefined;
  return (
    <DropdownMenu
      modal={false}
      open
      onOpenChange={(open: boolean) => {
        if (!open) props.onClose();
      }}
    >
      <DropdownMenuTrigger asChild>{props.trigger}</DropdownMenuTrigger>
      <DropdownMenuContent
        align="end"
        className="w-56"
        onFocus={(event: FocusEvent<HTMLDivElement>) => {
          // The menu takes the focus as it opens; one opened by a key hands it on to its first item,
          // as a menu button's menu does.
          if (props.opening !== 'keyboard' || handedOn.current || event.target !== event.currentTarget) return;
          handedOn.current = true;
          event.currentTarget.querySelector<HTMLElement>('[role="menuitem"]:not([data-disabled])')?.focus();
        }}
        onCloseAutoFocus={(event: Event) => {
          // The focus stays where the choice put it (a dialog), not back on the options button.
          event.preventDefault();
        }}
      >
        <DropdownMenuItem
          disabled={props.pinning}
          title={props.pinning ? t('sessionRow.updatingPin') : undefined}
          onSelect={() => props.onTogglePin(session, props.pinned)}
          data-testid={`session-pin-${session.id}`}
        >
          {props.pinning ? t('sessionRow.updatingPinBusy') : props.pinned ? t('sessionRow.unpin') : t('sessionRow.pin')}
        </DropdownMenuItem>
        <DropdownMenuItem onSelect={() => props.onRename(session)} data-testid={`session-rename-${session.id}`}>
          {t('sessionRow.rename')}
        </DropdownMenuItem>
        <SessionChangeProjectMenu
          sessionId={session.id}
          currentProjectId={session.projectId ?? null}
          projects={props.projects}
          projectsError={props.projectsError}
          isChanging={props.anyChanging}
          onChangeProject={(project) => props.onChangeProject(session, project)}
        />
        <DropdownMenuItem
          disabled={removeHint !== undefined}
          title={removeHint}
          onSelect={() => props.onRemoveFromProject(session)}
          data-testid={`session-remove-project-${session.id}`}
        >
          {t('sessionRow.removeFromProject')}
        </DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem
          className="text-destructive focus:text-destructive data-highlighted:text-destructive"
          onSelect={() => props.onDelete(session)}
          data-testid={`session-delete-${session.id}`}
        >
          {t('sessionRow.delete')}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
