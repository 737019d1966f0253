// The rows of the sidebar's Pinned list and Sessions section. A pinned row carries the drag props
// of its key (a handle, pointer handlers, the click it may swallow); its menu opens from an
// "Options for …" button shown while the row is hovered or focused. The menus' items load on
// demand (sidebarRowMenus.tsx): no menu is open on a first paint.
import { GripVertical, MessageSquare } from 'lucide-react';
import { Fragment, memo, useMemo, useState, type ComponentPropsWithRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { AnimatedChatTitle } from '../../chat';
import type { Chat } from '../../chat/contracts';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import { DropdownMenu, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import type { SidebarCollection } from './currentNavigation';
import type { PinnedKind } from './pinnedSources';
import { usePinSources, type PinDialogTarget, type SessionRowMenuAddition } from './pinSources';
import { ChatRunIndicator, ScheduledTasksIndicator } from './RowMarks';
import { RowLink, RowNavigationProvider } from './RowLink';
import { OPTIONS_BUTTON_CLASSES, OptionsButton, rowTextsOf, RowTextsContext, useRowTexts } from './RowMenu';
import { SessionLink } from './SessionLink';
import { SidebarOverflowText } from './SidebarOverflowText';
import type { SessionRowOperations } from './sidebarRowMenus';
import type { PinnedDragProps } from './usePinnedReorder';

const rowMenus = onDemandModule(() => import('./sidebarRowMenus'));
export const SessionMenuContent = rowMenus.view((menus) => menus.SessionMenuContent);

/** Starts loading the rows' menus when the page is idle, so the first one opens at once. */
export const preloadRowMenusWhenIdle = rowMenus.preloadWhenIdle;

export const ROW_LINK_CLASSES = mergeClassNames(
  'flex h-8 min-w-0 flex-1 items-center gap-2 rounded-md px-2 text-sm text-muted-foreground hover:text-foreground aria-[current=page]:font-medium aria-[current=page]:text-foreground [&_svg]:size-4 [&_svg]:shrink-0',
  FOCUS_RING_CLASSES,
);


/**
 * What a list gives its rows once rather than each row on its own: the rows' texts (read again when
 * the interface language changes) and the navigation their links hand their clicks to.
 */
export function RowListProvider({ children }: { children: ReactNode }) {
  const { t } = useTexts('sidebar');
  const texts = useMemo(() => rowTextsOf(t), [t]);
  return (
    <RowTextsContext value={texts}>
      <RowNavigationProvider>{children}</RowNavigationProvider>
    </RowTextsContext>
  );
}


/** Where a row of a list that draws only its rows in view stands, and how it tells the list it holds the focus. */
export interface DrawnSessionPlace {
  index: number;
  setSize: number;
  /** Its top within the list. */
  offset: number;
  measure: (row: HTMLLIElement | null) => void;
  /** Called as the focus enters the row (or its menu) and leaves it. */
  onFocusWithin: (sessionId: string, within: boolean) => void;
}

export interface RowFrameProps {
  testId: string;
  active: boolean;
  drag?: PinnedDragProps;
  children: ReactNode;
  extra?: Record<string, string>;
  /** The attributes of its place in a windowed list. */
  place?: DrawnRowAttributes | undefined;
}

type DrawnRowAttributes = ComponentPropsWithRef<'li'> & { 'data-index': number };

/** The attributes of a drawn row of a windowed list: measured, placed, and numbered for assistive technology. */
function drawnPlaceProps(sessionId: string, place: DrawnSessionPlace): DrawnRowAttributes {
  return {
    ref: place.measure,
    'data-index': place.index,
    'aria-setsize': place.setSize,
    'aria-posinset': place.index + 1,
    style: { position: 'absolute', top: 0, left: 0, width: '100%', transform: `translateY(${String(place.offset)}px)` },
    // React passes on the focus of the row's menu too, which sits in a portal.
    onFocus: () => place.onFocusWithin(sessionId, true),
    onBlur: (event) => {
      if (!(event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget))) place.onFocusWithin(sessionId, false);
    },
  };
}

/** The list item's part in the pinned reorder: its ref, pointer handlers and marks (none outside the Pinned list). */
export function dragItemProps(drag: PinnedDragProps | undefined) {
  return {
    ref: drag?.setItemRef,
    'data-dragging': drag?.dragging || undefined,
    onPointerDown: drag?.onPointerDown,
    onPointerMove: drag?.onPointerMove,
    onPointerUp: drag?.onPointerUp,
    onPointerCancel: drag?.onPointerCancel,
    onClickCapture: drag?.onClickCapture,
  };
}

/**
 * The classes of a row's list item for each of its states, merged once: a list renders hundreds of
 * rows, and merging the same classes again for each would cost its first render.
 */
const ROW_FRAME_CLASSES = Array.from({ length: 8 }, (_, state) =>
  mergeClassNames(
    'group/row relative flex min-w-0 items-center rounded-md hover:bg-secondary-hover',
    (state & 1) !== 0 && 'bg-secondary-hover',
    (state & 2) !== 0 && 'cursor-grab touch-none select-none',
    (state & 4) !== 0 && 'opacity-35 shadow-md',
  ),
);

/** The classes of a row's list item: current, reorderable, dragged. */
export function rowFrameClasses(active: boolean, reorderable: boolean, dragging: boolean): string {
  return ROW_FRAME_CLASSES[(active ? 1 : 0) | (reorderable ? 2 : 0) | (dragging ? 4 : 0)] ?? '';
}

/** The list item of a row: the drag props when it is a pinned row, and the current mark. */
export function RowFrame({ testId, active, drag, children, extra, place }: RowFrameProps) {
  const reorderable = drag?.reorderable === true;
  return (
    <li
      data-sidebar-row=""
      data-testid={testId}
      data-active={active || undefined}
      {...dragItemProps(drag)}
      className={rowFrameClasses(active, reorderable, drag?.dragging === true)}
      {...extra}
      {...place}
    >
      {drag?.reorderable ? <DragHandle drag={drag} /> : null}
      {children}
    </li>
  );
}

const DRAG_HANDLE_CLASSES = mergeClassNames(
  'ml-0.5 inline-flex h-6 w-3.5 shrink-0 cursor-grab items-center justify-center rounded-sm text-faint opacity-0 group-hover/row:opacity-100 focus-visible:opacity-100 [&_svg]:size-3.5',
  FOCUS_RING_CLASSES,
);

export function DragHandle({ drag }: { drag: PinnedDragProps }) {
  const label = useRowTexts().dragToReorder;
  return (
    <button
      type="button"
      data-drag-source=""
      data-drag-handle=""
      aria-label={label}
      title={label}
      aria-keyshortcuts="ArrowUp ArrowDown"
      onKeyDown={drag.onReorderKeyDown}
      data-testid={`pinned-drag-handle-${drag.itemKey}`}
      className={DRAG_HANDLE_CLASSES}
    >
      <GripVertical aria-hidden="true" />
    </button>
  );
}



export interface SessionOptionsProps {
  session: Chat;
  pinned: boolean;
  showPinItem: boolean;
  operations: SessionRowOperations;
  testId: string;
}

/**
 * A session row's menu, ending with what the owners add to every session row (the submenus of its
 * schedules). Their parts come with the menu's first opening (a row that is only shown carries none
 * of them) and stay: the row holds the dialog they open, which outlives the menu. The dialog lies
 * outside the row, whose pointer and click handlers drive the pinned reorder.
 */
export function SessionOptions({ session, pinned, showPinItem, operations, testId }: SessionOptionsProps) {
  const [open, setOpen] = useState(false);
  const [opened, setOpened] = useState(false);
  const onOpenChange = (next: boolean) => {
    if (next) setOpened(true);
    setOpen(next);
  };
  return (
    <DropdownMenu modal={false} deferred open={open} onOpenChange={onOpenChange}>
      <OptionsButton name={session.title ?? ''} testId={testId} />
      {opened ? <SessionMenuWithAdditions session={session} pinned={pinned} showPinItem={showPinItem} operations={operations} open={open} /> : null}
    </DropdownMenu>
  );
}

/** What each owner adds to the row's menu. The app's list stays the same for the page's life, so the hooks run in the same order. */
function useSessionMenuAdditions(session: Chat): readonly SessionRowMenuAddition[] {
  const { sessionRows } = usePinSources();
  return sessionRows.map((source) => source.useSessionMenu(session));
}

function SessionMenuWithAdditions({ session, pinned, showPinItem, operations, open }: Omit<SessionOptionsProps, 'testId'> & { open: boolean }) {
  const additions = useSessionMenuAdditions(session);
  return (
    <>
      {open ? (
        <SessionMenuContent
          session={session}
          pinned={pinned}
          showPinItem={showPinItem}
          operations={operations}
          addedItems={additions.map((addition, index) => (
            <Fragment key={index}>{addition.items}</Fragment>
          ))}
        />
      ) : null}
      {additions.map((addition, index) =>
        addition.dialog === null ? null : <Fragment key={index}>{createPortal(<RowDialogHost>{addition.dialog}</RowDialogHost>, document.body)}</Fragment>,
      )}
    </>
  );
}

const stopPress = (event: { stopPropagation: () => void }) => event.stopPropagation();

/** Keeps presses inside a row's dialog from reaching the row, where they would start a reorder. */
function RowDialogHost({ children }: { children: ReactNode }) {
  return (
    <div className="contents" onPointerDown={stopPress} onPointerMove={stopPress} onPointerUp={stopPress} onPointerCancel={stopPress}>
      {children}
    </div>
  );
}

export interface PinnedItemRowProps {
  of: PinnedKind;
  item: unknown;
  active: boolean;
  drag: PinnedDragProps;
  /** Opens the kind's dialog on an item. */
  openDialog: (target: PinDialogTarget) => void;
}

/** A pinned item of a pin source: its link with the kind's icon, and the kind's options at its end. */
export function PinnedItemRow({ of, item, active, drag, openDialog }: PinnedItemRowProps) {
  const { source, pinned } = of;
  const row = source.row(item);
  const { icon: Icon, Actions } = source;
  return (
    <RowFrame testId={`pinned-${source.kind}-${row.id}`} active={active} drag={drag}>
      <RowLink to={row.href} title={row.title} draggable={false} data-drag-source="" aria-current={active ? 'page' : undefined} className={ROW_LINK_CLASSES}>
        <Icon aria-hidden="true" />
        <SidebarOverflowText>{row.name}</SidebarOverflowText>
      </RowLink>
      {Actions ? (
        <Actions item={item} pinned={pinned} optionsClassName={OPTIONS_BUTTON_CLASSES} openDialog={(target: unknown, projectId: string) => openDialog({ kind: source.kind, item: target, projectId })} />
      ) : null}
    </RowFrame>
  );
}

export interface SessionRowProps {
  session: Chat;
  active: boolean;
  pinned: boolean;
  operations: SessionRowOperations;
}

/**
 * A session row; in a list that draws only the rows in view, with its place there given one value
 * at a time, so that a row whose place stays the same renders no more as the list scrolls.
 */
export type RecentSessionRowProps = SessionRowProps & (DrawnSessionPlace | { [Key in keyof DrawnSessionPlace]?: undefined });

export interface SessionRowBodyProps {
  session: Chat;
  collection: SidebarCollection;
  animated: boolean;
}

/** A session's link and marks; outside a project tree the link also names the session's project. */
export function SessionRowBody({ session, collection, animated }: SessionRowBodyProps) {
  const texts = useRowTexts();
  const title = session.title ?? '';
  const projectName = session.projectName ?? texts.noProject;
  return (
    <>
      <SessionLink
        sessionId={session.id}
        collection={collection}
        aria-label={collection === 'projects' ? title : `${title} - ${projectName}`}
        draggable={false}
        data-drag-source=""
        className={ROW_LINK_CLASSES}
      >
        <MessageSquare aria-hidden="true" />
        <SidebarOverflowText className="min-w-0 flex-1">
          {animated ? <AnimatedChatTitle title={title} testId={`sidebar-session-title-${session.id}`} variant="inline" /> : title}
        </SidebarOverflowText>
        {collection === 'projects' ? null : (
          <span aria-hidden="true" className="hidden max-w-1/2 shrink-0 truncate text-xs text-faint group-hover/row:inline group-focus-within/row:inline">
            {` - ${projectName}`}
          </span>
        )}
      </SessionLink>
      <ScheduledTasksIndicator scheduled={session.scheduled} />
      <ChatRunIndicator chatId={session.id} />
    </>
  );
}

export interface PinnedChatRowProps extends SessionRowProps {
  drag: PinnedDragProps;
}

export function PinnedChatRow({ session, active, operations, drag }: PinnedChatRowProps) {
  return (
    <RowFrame testId={`pinned-chat-${session.id}`} active={active} drag={drag}>
      <SessionRowBody session={session} collection="pinned" animated={false} />
      <SessionOptions session={session} pinned showPinItem={false} operations={operations} testId={`pinned-chat-options-${session.id}`} />
    </RowFrame>
  );
}

/**
 * A session of the Sessions section or popover. The section lists every session (drawing the rows
 * in view), so a row renders again only when its own props change, not with each change of the
 * sidebar around it.
 */
export const RecentSessionRow = memo(function RecentSessionRow({ session, active, pinned, operations, ...place }: RecentSessionRowProps) {
  return (
    <RowFrame
      testId={`recent-session-${session.id}`}
      active={active}
      extra={{ 'data-project-name': session.projectName ?? '' }}
      place={place.index === undefined ? undefined : drawnPlaceProps(session.id, place)}
    >
      <SessionRowBody session={session} collection="sessions" animated />
      <SessionOptions session={session} pinned={pinned} showPinItem operations={operations} testId={`recent-session-options-${session.id}`} />
    </RowFrame>
  );
});
