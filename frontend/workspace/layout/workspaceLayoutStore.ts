// The one layout state of the signed-in client: sidebar width and collapse, the contextual panel's
// visibility (per workspace scope) and maximise, the chat's side and share. It lives outside React
// so that every operation reads the state as it is now (two operations in one event see each
// other) and decides what to store; the provider renders its snapshots.
import type { StorageLike } from '../../platform/storage';
import {
  chatRatioForDrag,
  chatWidthForPointer,
  DEFAULT_CHAT_RATIO,
  MIN_CHAT_COLUMN_WIDTH,
  sidebarDecisionForWidth,
  toggledChatRatio,
  WIDE_CHAT_RATIO,
  type ChatPosition,
  type SidebarDecision,
  type SplitDecision,
} from './workspaceLayout';
import {
  contextualVisibleStorageKey,
  hasStoredChatRatio,
  storedChatPosition,
  storedChatRatio,
  storedContextualVisible,
  storedSidebarCollapsed,
  storedSidebarWidth,
  storeLayoutValue,
} from './workspaceLayoutStorage';
import {
  CHAT_POSITION_STORAGE_KEY,
  CHAT_RATIO_STORAGE_KEY,
  SIDEBAR_COLLAPSED_STORAGE_KEY,
  SIDEBAR_WIDTH_STORAGE_KEY,
} from '../surfaces/workspaceScopes';

export interface WorkspaceLayoutSnapshot {
  readonly sidebarWidth: number;
  readonly sidebarCollapsed: boolean;
  /** The panel's visibility in the current scope. */
  readonly contextualVisible: boolean;
  /** Never stored: a visit's choice. */
  readonly isContextualMaximized: boolean;
  readonly chatPosition: ChatPosition;
  /** The chat column's share of the split. */
  readonly chatRatio: number;
}

export interface WorkspaceLayoutOperations {
  setSidebarCollapsed: (collapsed: boolean) => void;
  toggleSidebar: () => void;
  previewSidebarDrag: (x: number) => SidebarDecision;
  dragSidebarTo: (x: number) => void;
  commitSidebarDrag: (x: number) => void;
  /** Shows the sidebar for a drag that starts from the collapsed rail, without storing. */
  revealSidebarForDrag: () => void;
  /** Puts back the collapsed flag a drag started with, without storing. */
  cancelSidebarDrag: (collapsed: boolean) => void;
  setContextualVisible: (visible: boolean) => void;
  toggleContextual: () => void;
  setContextualMaximized: (maximized: boolean) => void;
  toggleContextualMaximized: () => void;
  setChatPosition: (position: ChatPosition) => void;
  previewChatContextualDrag: (pointerX: number, left: number, width: number, position: ChatPosition) => SplitDecision;
  commitChatContextualDrag: (pointerX: number, left: number, width: number, position: ChatPosition) => void;
  /** The divider's double-click: half the split, or the narrowest chat. */
  toggleChatContextualSize: (width: number) => void;
  minimizeChatToAllowedWidth: (width: number) => void;
  /** The automatic share while the user has chosen none. */
  ensureChatRatioForSurface: (hasNodes: boolean, panelVisible: boolean) => void;
}

export interface WorkspaceLayoutStore extends WorkspaceLayoutOperations {
  /** The operations alone, to hand to views. */
  readonly operations: WorkspaceLayoutOperations;
  readonly scope: string;
  getSnapshot: () => WorkspaceLayoutSnapshot;
  subscribe: (listener: () => void) => () => void;
  /**
   * Moves to another workspace scope: its panel visibility is read and maximise cleared. Silent
   * (no listener runs), since the provider calls it while rendering the new scope.
   */
  enterScope: (scope: string) => void;
  /** Whether the share is the user's: stored earlier or changed in this run. */
  isRatioChosen: () => boolean;
}

/** `storage` stands in for the browser's local storage (tests); by default the browser's is used. */
export function createWorkspaceLayoutStore(initialScope: string, storage?: StorageLike | null): WorkspaceLayoutStore {
  let scope = initialScope;
  let ratioChosen = hasStoredChatRatio(storage);
  let snapshot: WorkspaceLayoutSnapshot = {
    sidebarWidth: storedSidebarWidth(storage),
    sidebarCollapsed: storedSidebarCollapsed(storage),
    contextualVisible: storedContextualVisible(scope, storage),
    isContextualMaximized: false,
    chatPosition: storedChatPosition(storage),
    chatRatio: storedChatRatio(storage),
  };
  const listeners = new Set<() => void>();

  const store = (key: string, value: number | boolean | string) => storeLayoutValue(key, value, storage);

  function update(changes: Partial<WorkspaceLayoutSnapshot>): void {
    const next = { ...snapshot, ...changes };
    const keys = Object.keys(changes) as (keyof WorkspaceLayoutSnapshot)[];
    if (keys.every((key) => Object.is(next[key], snapshot[key]))) return;
    snapshot = next;
    for (const listener of [...listeners]) listener();
  }

  function setSidebarCollapsed(collapsed: boolean): void {
    if (snapshot.sidebarCollapsed === collapsed) return;
    update({ sidebarCollapsed: collapsed });
    store(SIDEBAR_COLLAPSED_STORAGE_KEY, collapsed);
  }

  function applySidebarDecision(x: number): void {
    const decision = sidebarDecisionForWidth(x);
    if (decision.kind === 'collapse') {
      setSidebarCollapsed(true);
      return;
    }
    update({ sidebarCollapsed: false, sidebarWidth: decision.width });
    store(SIDEBAR_COLLAPSED_STORAGE_KEY, false);
    store(SIDEBAR_WIDTH_STORAGE_KEY, decision.width);
  }

  function setContextualVisible(visible: boolean): void {
    const opening = visible && !snapshot.contextualVisible;
    if (opening && !snapshot.sidebarCollapsed) {
      update({ sidebarCollapsed: true });
      store(SIDEBAR_COLLAPSED_STORAGE_KEY, true);
    }
    update(visible ? { contextualVisible: true } : { contextualVisible: false, isContextualMaximized: false });
    store(contextualVisibleStorageKey(scope), visible);
  }

  function chooseChatRatio(chatRatio: number): void {
    ratioChosen = true;
    update({ chatRatio });
    store(CHAT_RATIO_STORAGE_KEY, chatRatio);
  }

  function previewChatContextualDrag(pointerX: number, left: number, width: number, position: ChatPosition): SplitDecision {
    return chatRatioForDrag(chatWidthForPointer(pointerX, left, width, position), width);
  }

  const operations: WorkspaceLayoutOperations = {
    setSidebarCollapsed,
    toggleSidebar() {
      const collapsed = !snapshot.sidebarCollapsed;
      update({ sidebarCollapsed: collapsed });
      store(SIDEBAR_COLLAPSED_STORAGE_KEY, collapsed);
    },
    previewSidebarDrag: sidebarDecisionForWidth,
    dragSidebarTo: applySidebarDecision,
    commitSidebarDrag: applySidebarDecision,
    revealSidebarForDrag() {
      update({ sidebarCollapsed: false });
    },
    cancelSidebarDrag(collapsed) {
      update({ sidebarCollapsed: collapsed });
    },

    setContextualVisible,
    toggleContextual() {
      setContextualVisible(!snapshot.contextualVisible);
    },
    setContextualMaximized(maximized) {
      update({ isContextualMaximized: maximized });
    },
    toggleContextualMaximized() {
      update({ isContextualMaximized: !snapshot.isContextualMaximized });
    },
    setChatPosition(position) {
      update({ chatPosition: position });
      store(CHAT_POSITION_STORAGE_KEY, position);
    },

    previewChatContextualDrag,
    commitChatContextualDrag(pointerX, left, width, position) {
      const decision = previewChatContextualDrag(pointerX, left, width, position);
      ratioChosen = true;
      update({ chatRatio: decision.chatRatio });
      setContextualVisible(decision.kind === 'ratio');
      store(CHAT_RATIO_STORAGE_KEY, decision.chatRatio);
    },
    toggleChatContextualSize(width) {
      chooseChatRatio(toggledChatRatio(snapshot.chatRatio, width));
      setContextualVisible(true);
      update({ isContextualMaximized: false });
    },
    minimizeChatToAllowedWidth(width) {
      if (width > 0) chooseChatRatio(chatRatioForDrag(MIN_CHAT_COLUMN_WIDTH, width).chatRatio);
    },
    ensureChatRatioForSurface(hasNodes, panelVisible) {
      if (!ratioChosen) update({ chatRatio: hasNodes || panelVisible ? DEFAULT_CHAT_RATIO : WIDE_CHAT_RATIO });
    },
  };

  return {
    ...operations,
    operations,
    get scope() {
      return scope;
    },
    getSnapshot: () => snapshot,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    enterScope(nextScope) {
      if (nextScope === scope) return;
      scope = nextScope;
      snapshot = { ...snapshot, contextualVisible: storedContextualVisible(scope, storage), isContextualMaximized: false };
    },
    isRatioChosen: () => ratioChosen,
  };
}
