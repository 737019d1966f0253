// One session of the sessions page: a link to the chat with its options button, or, in selection
// mode, a label with a checkbox. A page may hold thousands, so a row reads no texts or menus of its
// own: the list hands it its texts and date, and mounts the one row menu around the options button
// of the row it is opened for.
import { MessageSquare, MoreHorizontal } from 'lucide-react';
import { memo, type KeyboardEvent, type PointerEvent, type ReactNode, type Ref } from 'react';
import { Link } from 'react-router';
import { routePath } from '../../platform/routing';
import { Checkbox, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import type { Chat } from './chatRecord';

/** The row texts, read once by the list for all its rows. */
export interface SessionRowTexts {
  noProject: string;
  options: (name: string) => string;
  select: (title: string) => string;
  date: (lastMessageAt: string | undefined) => string | null;
}

/** How the row's menu was asked for: a key opens it with the focus on its first item. */
export type RowMenuOpening = 'pointer' | 'keyboard';

export interface SessionRowProps {
  session: Chat;
  texts: SessionRowTexts;
  selecting: boolean;
  selected: boolean;
  selectionDisabled: boolean;
  onToggle: (id: string) => void;
  onOpenMenu: (id: string, opening: RowMenuOpening) => void;
  /** The open menu around the options button, given to the one row it is open for. */
  menu?: ((trigger: ReactNode) => ReactNode) | undefined;
  /** The list's place for the row and its measuring, when it draws only the rows in view. */
  offset?: number;
  index?: number;
  setSize?: number;
  rowRef?: Ref<HTMLLIElement>;
}

const ROW_CLASSES = 'flex min-w-0 flex-1 items-center gap-3 rounded-(--card-radius) px-3 py-2.5';

// The keys with which a menu button opens its menu.
const OPENING_KEYS = new Set(['Enter', ' ', 'ArrowDown']);

export const SessionRow = memo(function SessionRow(props: SessionRowProps) {
  const { session, selecting, texts } = props;
  const title = session.title ?? '';
  const date = texts.date(session.lastMessageAt);
  const place = {
    'data-testid': `session-row-${session.id}`,
    'data-index': props.index,
    'aria-setsize': props.setSize,
    'aria-posinset': props.index === undefined ? undefined : props.index + 1,
    ref: props.rowRef,
    style:
      props.offset === undefined
        ? undefined
        : { position: 'absolute' as const, top: 0, left: 0, width: '100%', transform: `translateY(${String(props.offset)}px)` },
  };
  const content = (
    <>
      <MessageSquare aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-medium text-foreground">{title}</span>
        <span className="block truncate text-xs text-muted-foreground">{session.projectName ?? texts.noProject}</span>
      </span>
      {date !== null && <span className="shrink-0 text-xs text-muted-foreground tabular-nums">{date}</span>}
    </>
  );

  if (selecting) {
    return (
      <li {...place} className="flex">
        <label className={mergeClassNames(ROW_CLASSES, 'cursor-pointer hover:bg-(--list-item-highlight)')}>
          <Checkbox
            checked={props.selected}
            disabled={props.selectionDisabled}
            onCheckedChange={() => props.onToggle(session.id)}
            aria-label={texts.select(title)}
            data-testid={`session-select-${session.id}`}
          />
          {content}
        </label>
      </li>
    );
  }

  const optionsLabel = texts.options(title);
  const menuOpen = props.menu !== undefined;
  const optionsButton = (
    <button
      type="button"
      aria-label={optionsLabel}
      title={optionsLabel}
      aria-haspopup="menu"
      aria-expanded={menuOpen}
      data-state={menuOpen ? 'open' : 'closed'}
      className={mergeClassNames(
        'mr-2 inline-flex size-8 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-secondary-hover hover:text-foreground',
        'opacity-100 md:opacity-0 md:group-hover:opacity-100 md:focus-visible:opacity-100 md:data-[state=open]:opacity-100',
        FOCUS_RING_CLASSES,
      )}
      data-testid={`session-options-${session.id}`}
      data-session-options={session.id}
      {...(menuOpen
        ? {}
        : {
            // As a menu button: the main button without Control, or an opening key, opens the menu.
            onPointerDown: (event: PointerEvent<HTMLButtonElement>) => {
              if (event.button !== 0 || event.ctrlKey) return;
              event.preventDefault();
              props.onOpenMenu(session.id, 'pointer');
            },
            onKeyDown: (event: KeyboardEvent<HTMLButtonElement>) => {
              if (!OPENING_KEYS.has(event.key)) return;
              event.preventDefault();
              props.onOpenMenu(session.id, 'keyboard');
            },
          })}
    >
      <MoreHorizontal aria-hidden="true" className="size-4" />
    </button>
  );
  return (
    <li {...place} className="group relative flex items-center rounded-(--card-radius) hover:bg-(--list-item-highlight)">
      <Link to={routePath('chat', { chatId: session.id })} className={mergeClassNames(ROW_CLASSES, FOCUS_RING_CLASSES)}>
        {content}
      </Link>
      {props.menu ? props.menu(optionsButton) : optionsButton}
    </li>
  );
});
