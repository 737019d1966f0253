// One session of the sessions page: a link to the chat with its options menu, or, in selection
// mode, a label with a checkbox.
import { MessageSquare, MoreHorizontal } from 'lucide-react';
import { Link } from 'react-router';
import {
  Checkbox,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  FOCUS_RING_CLASSES,
  mergeClassNames,
  routePath,
  useTexts,
  useUiLanguage,
} from '../../platform';
import type { Chat } from './chatRecord';
import type { ChatProjectOption } from './chatWorkspaceHosts';
import { SessionChangeProjectMenu } from './SessionChangeProjectMenu';
import { sessionDate } from './sessionsView';

export interface SessionRowProps {
  session: Chat;
  selecting: boolean;
  selected: boolean;
  selectionDisabled: boolean;
  onToggle: () => void;
  pinned: boolean;
  pinning: boolean;
  onTogglePin: () => void;
  onRename: () => void;
  onDelete: () => void;
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
  /** This row's project change runs. */
  changing: boolean;
  /** Some row's project change runs. */
  anyChanging: boolean;
  onChangeProject: (project: ChatProjectOption) => void;
  onRemoveFromProject: () => void;
}

const ROW_CLASSES = 'flex min-w-0 flex-1 items-center gap-3 rounded-(--card-radius) px-3 py-2.5';

export function SessionRow(props: SessionRowProps) {
  const { session, selecting } = props;
  const { t } = useTexts('sidebar');
  const { t: tSessions } = useTexts('sessions');
  const locale = useUiLanguage();
  const title = session.title ?? '';
  const date = sessionDate(session.lastMessageAt, locale);
  const content = (
    <>
      <MessageSquare aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-medium text-foreground">{title}</span>
        <span className="block truncate text-xs text-muted-foreground">{session.projectName ?? t('sessionRow.noProject')}</span>
      </span>
      {date !== null && <span className="shrink-0 text-xs text-muted-foreground tabular-nums">{date}</span>}
    </>
  );

  if (selecting) {
    return (
      <li data-testid={`session-row-${session.id}`} className="flex">
        <label className={mergeClassNames(ROW_CLASSES, 'cursor-pointer hover:bg-(--list-item-highlight)')}>
          <Checkbox
            checked={props.selected}
            disabled={props.selectionDisabled}
            onCheckedChange={props.onToggle}
            aria-label={tSessions('selectSession', { title })}
            data-testid={`session-select-${session.id}`}
          />
          {content}
        </label>
      </li>
    );
  }

  const removeHint = props.changing ? t('hints.waitForChange') : (session.projectId ?? null) === null ? t('hints.noProject') : undefined;
  return (
    <li data-testid={`session-row-${session.id}`} className="group relative flex items-center rounded-(--card-radius) hover:bg-(--list-item-highlight)">
      <Link to={routePath('chat', { chatId: session.id })} className={mergeClassNames(ROW_CLASSES, FOCUS_RING_CLASSES)}>
        {content}
      </Link>
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger
          aria-label={t('sessionRow.options', { name: title })}
          title={t('sessionRow.options', { name: title })}
          className={mergeClassNames(
            'mr-2 inline-flex size-8 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-secondary-hover hover:text-foreground',
            'opacity-100 md:opacity-0 md:group-hover:opacity-100 md:focus-visible:opacity-100 md:data-[state=open]:opacity-100',
            FOCUS_RING_CLASSES,
          )}
          data-testid={`session-options-${session.id}`}
        >
          <MoreHorizontal aria-hidden="true" className="size-4" />
        </DropdownMenuTrigger>
        <DropdownMenuContent
          align="end"
          className="w-56"
          onCloseAutoFocus={(event: Event) => {
            // The focus stays where the choice put it (a dialog), not back on the options button.
            event.preventDefault();
          }}
        >
          <DropdownMenuItem
            disabled={props.pinning}
            title={props.pinning ? t('sessionRow.updatingPin') : undefined}
            onSelect={props.onTogglePin}
            data-testid={`session-pin-${session.id}`}
          >
            {props.pinning ? t('sessionRow.updatingPinBusy') : props.pinned ? t('sessionRow.unpin') : t('sessionRow.pin')}
          </DropdownMenuItem>
          <DropdownMenuItem onSelect={props.onRename} data-testid={`session-rename-${session.id}`}>
            {t('sessionRow.rename')}
          </DropdownMenuItem>
          <SessionChangeProjectMenu
            sessionId={session.id}
            currentProjectId={session.projectId ?? null}
            projects={props.projects}
            projectsError={props.projectsError}
            isChanging={props.anyChanging}
            onChangeProject={props.onChangeProject}
          />
          <DropdownMenuItem
            disabled={removeHint !== undefined}
            title={removeHint}
            onSelect={props.onRemoveFromProject}
            data-testid={`session-remove-project-${session.id}`}
          >
            {t('sessionRow.removeFromProject')}
          </DropdownMenuItem>
          <DropdownMenuSeparator />
          <DropdownMenuItem className="text-destructive focus:text-destructive data-highlighted:text-destructive" onSelect={props.onDelete} data-testid={`session-delete-${session.id}`}>
            {t('sessionRow.delete')}
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </li>
  );
}
