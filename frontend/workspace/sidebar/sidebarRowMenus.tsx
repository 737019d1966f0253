// The items of the sidebar rows' menus, loaded when a row's menu first opens: a session's pin,
// rename, change of project, removal from its project and deletion, then what the owners add to
// every session row (pin sources, pinSources.tsx). The frame runs the operations (sidebarOperations.ts); the items only ask.
import type { ReactNode } from 'react';
import { SessionChangeProjectMenu, type ChatProjectOption } from '../../chat';
import type { Chat } from '../../chat/contracts';
import { useTexts } from '../../platform/i18n';
import { DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, keepFocusTakenElsewhere } from '../../platform/ui';

export interface SessionRowOperations {
  /** The session ids whose pin change runs. */
  pinning: ReadonlySet<string>;
  togglePin: (session: Chat, pinned: boolean) => void;
  rename: (session: Chat) => void;
  remove: (session: Chat) => void;
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
  /** Some row's project change runs. */
  isChangingProject: boolean;
  changeProject: (session: Chat, project: ChatProjectOption) => void;
  removeFromProject: (session: Chat) => void;
}

const DESTRUCTIVE_ITEM = 'text-destructive focus:text-destructive data-highlighted:text-destructive';

export interface SessionMenuContentProps {
  session: Chat;
  pinned: boolean;
  /** The Sessions rows begin with "Pin" or "Unpin"; a pinned row offers "Unpin" the same way. */
  showPinItem: boolean;
  operations: SessionRowOperations;
  /** What the owners add to every session row's menu, which ends it. */
  addedItems?: ReactNode;
}

export function SessionMenuContent({ session, pinned, showPinItem, operations, addedItems }: SessionMenuContentProps) {
  const { t } = useTexts('sidebar');
  const pinBusy = operations.pinning.has(session.id);
  const projectId = session.projectId ?? null;
  const removeHint = operations.isChangingProject ? t('hints.waitForChange') : projectId === null ? t('hints.noProject') : undefined;
  return (
    <DropdownMenuContent
      align="end"
      className="w-56"
      // The focus stays where a choice put it (a dialog); else it goes back to the options button.
      onCloseAutoFocus={keepFocusTakenElsewhere}
    >
      <DropdownMenuItem
        disabled={pinBusy}
        aria-busy={pinBusy || undefined}
        title={pinBusy ? t('pinning.updating') : undefined}
        onSelect={() => operations.togglePin(session, !pinned)}
        data-testid={`sidebar-session-pin-${session.id}`}
      >
        {pinBusy ? t('pinning.updatingEllipsis') : pinned || !showPinItem ? t('actions.unpin') : t('actions.pin')}
      </DropdownMenuItem>
      <DropdownMenuItem onSelect={() => operations.rename(session)} data-testid={`sidebar-session-rename-${session.id}`}>
        {t('actions.rename')}
      </DropdownMenuItem>
      <SessionChangeProjectMenu
        sessionId={session.id}
        currentProjectId={projectId}
        projects={operations.projects}
        projectsError={operations.projectsError}
        isChanging={operations.isChangingProject}
        onChangeProject={(project) => operations.changeProject(session, project)}
      />
      <DropdownMenuItem
        disabled={removeHint !== undefined}
        title={removeHint}
        onSelect={() => operations.removeFromProject(session)}
        data-testid={`sidebar-session-remove-project-${session.id}`}
      >
        {t('actions.removeFromProject')}
      </DropdownMenuItem>
      <DropdownMenuSeparator />
      <DropdownMenuItem className={DESTRUCTIVE_ITEM} onSelect={() => operations.remove(session)} data-testid={`sidebar-session-delete-${session.id}`}>
        {t('actions.delete')}
      </DropdownMenuItem>
      {addedItems}
    </DropdownMenuContent>
  );
}
