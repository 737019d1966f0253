// The sessions page's list. It draws only the rows in view (and a few either side) inside the
// page's scrolling area, however many sessions there are, reads the row texts once for all rows,
// and mounts the one row menu for the row whose options were asked for.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTexts, useUiLanguage } from '../../platform/i18n';
import { measureRowOr, observeScrollerRect, useScrollMargin } from '../../platform/ui';
import type { Chat } from './chatRecord';
import type { ChatProjectOption } from './chatWorkspaceHosts';
import { SessionRow, type RowMenuOpening, type SessionRowTexts } from './SessionRow';
import { SessionRowMenu } from './SessionRowMenu';
import { sessionDate } from './sessionsView';

export interface SessionsListProps {
  sessions: readonly Chat[];
  /** The page's scrolling area the list sits in. */
  scroller: HTMLElement | null;
  label: string;
  selecting: boolean;
  selected: ReadonlySet<string>;
  selectionDisabled: boolean;
  onToggle: (id: string) => void;
  pinnedIds: ReadonlySet<string>;
  pinningIds: ReadonlySet<string>;
  onTogglePin: (session: Chat, pinned: boolean) => void;
  onRename: (session: Chat) => void;
  onDelete: (session: Chat) => void;
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
  changingId: string | null;
  onChangeProject: (session: Chat, project: ChatProjectOption) => void;
  onRemoveFromProject: (session: Chat) => void;
}

// A row's height before it is measured (two lines of text and its padding), and the gap between rows.
const ROW_ESTIMATE_PX = 56;
const ROW_GAP_PX = 2;
const ROWS_BEYOND_VIEW = 8;

const measureRow = measureRowOr<HTMLLIElement>(ROW_ESTIMATE_PX);

export function SessionsList(props: SessionsListProps) {
  const { sessions, scroller } = props;
  const { t } = useTexts('sidebar');
  const { t: tSessions } = useTexts('sessions');
  const locale = useUiLanguage();
  const texts = useMemo<SessionRowTexts>(
    () => ({
      noProject: t('sessionRow.noProject'),
      options: (name) => t('sessionRow.options', { name }),
      select: (title) => tSessions('selectSession', { title }),
      date: (lastMessageAt) => sessionDate(lastMessageAt, locale),
    }),
    [t, tSessions, locale],
  );

  const [list, setList] = useState<HTMLUListElement | null>(null);
  // Where the list starts in the scrolling area; what stands above it (the header, an alert) may
  // change height.
  const scrollMargin = useScrollMargin(list, scroller);

  // The virtualizer's functions are read afresh on each render, so this component is not memoised.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer<HTMLElement, HTMLLIElement>({
    count: sessions.length,
    getScrollElement: () => scroller,
    estimateSize: () => ROW_ESTIMATE_PX,
    gap: ROW_GAP_PX,
    overscan: ROWS_BEYOND_VIEW,
    scrollMargin,
    getItemKey: (index) => sessions[index]?.id ?? index,
    observeElementRect: observeScrollerRect,
    measureElement: measureRow,
  });

  const [menu, setMenu] = useState<{ id: string; opening: RowMenuOpening } | null>(null);
  const openMenu = useCallback((id: string, opening: RowMenuOpening) => setMenu({ id, opening }), []);
  const closeMenu = useCallback(() => setMenu(null), []);
  // The menu's options button is drawn again when it closes, so the menu cannot give the focus back
  // to it: closed without a choice that moved the focus, the list does.
  const lastMenuId = useRef<string | null>(null);
  useLayoutEffect(() => {
    if (menu !== null) {
      lastMenuId.current = menu.id;
      return;
    }
    const id = lastMenuId.current;
    lastMenuId.current = null;
    if (id === null || list === null) return;
    const active = list.ownerDocument.activeElement;
    if (active !== null && active !== list.ownerDocument.body) return;
    for (const button of list.querySelectorAll<HTMLElement>('[data-session-options]')) {
      if (button.dataset.sessionOptions === id) button.focus();
    }
  }, [menu, list]);
  const menuSession = menu === null || props.selecting ? undefined : sessions.find((session) => session.id === menu.id);
  const renderMenu = menuSession
    ? (trigger: ReactNode) => (
        <SessionRowMenu
          session={menuSession}
          trigger={trigger}
          opening={menu?.opening ?? 'pointer'}
          onClose={closeMenu}
          pinned={props.pinnedIds.has(menuSession.id)}
          pinning={props.pinningIds.has(menuSession.id)}
          onTogglePin={props.onTogglePin}
          onRename={props.onRename}
          onDelete={props.onDelete}
          projects={props.projects}
          projectsError={props.projectsError}
          changing={props.changingId === menuSession.id}
          anyChanging={props.changingId !== null}
          onChangeProject={props.onChangeProject}
          onRemoveFromProject={props.onRemoveFromProject}
        />
      )
    : undefined;

  const items = virtualizer.getVirtualItems();
  const menuRowDrawn = menuSession !== undefined && items.some((item) => sessions[item.index]?.id === menuSession.id);
  // A menu whose row scrolled out of the drawn rows has gone with it; it does not come back with the row.
  useEffect(() => {
    if (menu !== null && !menuRowDrawn) setMenu(null);
  }, [menu, menuRowDrawn]);

  return (
    <ul ref={setList} aria-label={props.label} className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {items.map((item) => {
        const session = sessions[item.index];
        if (session === undefined) return null;
        return (
          <SessionRow
            key={item.key}
            session={session}
            texts={texts}
            index={item.index}
            setSize={sessions.length}
            rowRef={virtualizer.measureElement}
            offset={item.start - scrollMargin}
            selecting={props.selecting}
            selected={props.selected.has(session.id)}
            selectionDisabled={props.selectionDisabled}
            onToggle={props.onToggle}
            onOpenMenu={openMenu}
            menu={menuSession?.id === session.id ? renderMenu : undefined}
          />
        );
      })}
    </ul>
  );
}
