// The state of the plan documents of one workspace scope: which are open as tabs of the contextual
// panel, which is active, which changed since the user last saw them, where each was scrolled, and
// the content of the active one (read from the chat's plan, refreshed while the plan runs). The
// open documents live where the hosting workspace keeps them (its store), so they come back with the
// chat. It draws nothing and hands each new value to its provider (PlanDocumentsProvider), which
// loads it on demand.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { createLatestLoad } from '../../platform/cache';
import { subscribeGlobalWorkspaceEvents } from '../../platform/events';
import { parsePlanSurface, planSurfaceId, type PlanDocumentStore, type SurfaceRef } from '../../workspace/contracts';
import { useChatLayout } from '../runtime/chatLayout';
import { useChatActivityTexts } from '../thread/chatActivityTexts';
import { readSeenVersion, upsertPlanDocument, writeSeenVersion, type PlanDocument } from '../thread/planDocument';
import type { PlanDocumentsValue } from '../thread/planDocumentsContext';
import { fetchAgentPlan, planHtml, planMarkdown } from './agentPlan';
import { closePlanDocument } from './planDocumentTabs';

export interface PlanDocumentsStateProps {
  /** Where the hosting workspace keeps the scope's open documents. */
  store: PlanDocumentStore;
  chatId: string | null;
  /** The contextual panel's active surface. */
  currentSurface: SurfaceRef | null;
  onActivateSurface: (surface: SurfaceRef | null) => void;
  onOpenDocumentsChange?: ((ids: readonly string[]) => void) | undefined;
  /** Takes each new value, before the page is painted. */
  onValue: (value: PlanDocumentsValue) => void;
}

interface DocumentsState {
  openDocuments: readonly PlanDocument[];
  availableDocuments: readonly PlanDocument[];
  designDocument: PlanDocument | null;
  activeId: string | null;
  scroll: Readonly<Record<string, number>>;
  previousSurface: SurfaceRef | null;
  updatedIds: readonly string[];
  revealNonce: number;
  reloadNonce: number;
}

interface DocumentContent {
  markdown: string | null;
  html: string | null;
  loading: boolean;
  error: string | null;
}

const NO_CONTENT: DocumentContent = { markdown: null, html: null, loading: false, error: null };
const LOADING: DocumentContent = { ...NO_CONTENT, loading: true };

/** How many animation frames the focus is tried on the first plan card after the last tab closed. */
export const CARD_FOCUS_FRAMES = 20;

function startState(store: PlanDocumentStore): DocumentsState {
  const stored = store.read();
  return {
    openDocuments: stored.openDocuments,
    availableDocuments: stored.openDocuments,
    designDocument: null,
    activeId: parsePlanSurface(stored.activeSurface) ?? stored.openDocuments[0]?.id ?? null,
    scroll: stored.scroll,
    previousSurface: stored.previousSurface,
    updatedIds: [],
    revealNonce: 0,
    reloadNonce: 0,
  };
}

function withDesign(state: DocumentsState, document: PlanDocument): DocumentsState {
  return document.type === 'app_design' ? { ...state, designDocument: document } : state;
}

function withoutUpdated(state: DocumentsState, id: string): DocumentsState {
  return state.updatedIds.includes(id) ? { ...state, updatedIds: state.updatedIds.filter((updated) => updated !== id) } : state;
}

/** Moves the focus to the first plan card on the page, trying again on each frame for a while. */
function focusFirstPlanCard(framesLeft = CARD_FOCUS_FRAMES): void {
  const card = document.querySelector<HTMLElement>('[data-testid="plan-document-card"] button');
  card?.focus();
  if ((card === null || document.activeElement !== card) && framesLeft > 1) {
    requestAnimationFrame(() => focusFirstPlanCard(framesLeft - 1));
  }
}

export function PlanDocumentsState({ store, chatId, currentSurface, onActivateSurface, onOpenDocumentsChange, onValue }: PlanDocumentsStateProps) {
  const texts = useChatActivityTexts().planDocument;
  const layout = useChatLayout();
  const setContextualVisible = layout?.setContextualVisible;
  const [state, setState] = useState(() => startState(store));
  // The state as the last change left it, for actions called several times before a render.
  const stateRef = useRef(state);
  const update = useCallback((change: (current: DocumentsState) => DocumentsState) => {
    const next = change(stateRef.current);
    if (next === stateRef.current) return;
    stateRef.current = next;
    setState(next);
  }, []);
  const latest = useRef({ currentSurface, onActivateSurface, setContextualVisible });
  useEffect(() => {
    latest.current = { currentSurface, onActivateSurface, setContextualVisible };
  });

  const showSurface = useCallback((surface: SurfaceRef | null) => {
    latest.current.onActivateSurface(surface);
    latest.current.setContextualVisible?.(true);
  }, []);

  const markSeen = useCallback(
    (document: PlanDocument) => {
      update((current) => withoutUpdated(current, document.id));
      writeSeenVersion(document.id, document.version);
    },
    [update],
  );

  const rememberDocument = useCallback(
    (document: PlanDocument) => {
      update((current) => {
        const isOpen = current.openDocuments.some((entry) => entry.id === document.id);
        return {
          ...withDesign(current, document),
          availableDocuments: upsertPlanDocument(current.availableDocuments, document),
          openDocuments: isOpen ? upsertPlanDocument(current.openDocuments, document) : current.openDocuments,
        };
      });
      const seen = readSeenVersion(document.id);
      if (seen === null) writeSeenVersion(document.id, document.version);
      const isShown = stateRef.current.activeId === document.id && latest.current.currentSurface === planSurfaceId(document.id);
      if (isShown) markSeen(document);
      else if (seen !== null && document.version > seen) {
        update((current) => (current.updatedIds.includes(document.id) ? current : { ...current, updatedIds: [...current.updatedIds, document.id] }));
      }
    },
    [markSeen, update],
  );

  const registerDocument = useCallback(
    (document: PlanDocument) => update((current) => ({ ...withDesign(current, document), openDocuments: upsertPlanDocument(current.openDocuments, document) })),
    [update],
  );

  const openDocument = useCallback(
    (document: PlanDocument) => {
      update((current) => ({
        ...withDesign(current, document),
        previousSurface: current.openDocuments.length === 0 ? latest.current.currentSurface : current.previousSurface,
        openDocuments: upsertPlanDocument(current.openDocuments, document),
        activeId: document.id,
        revealNonce: current.revealNonce + 1,
      }));
      markSeen(document);
      showSurface(planSurfaceId(document.id));
    },
    [markSeen, showSurface, update],
  );

  const activateDocument = useCallback(
    (id: string) => {
      update((current) => ({ ...current, activeId: id, revealNonce: current.revealNonce + 1 }));
      const open = stateRef.current.openDocuments.find((document) => document.id === id);
      if (open !== undefined) markSeen(open);
      showSurface(planSurfaceId(id));
    },
    [markSeen, showSurface, update],
  );

  const deactivateDocument = useCallback(
    (surface: SurfaceRef) => {
      update((current) => (current.activeId === null ? current : { ...current, activeId: null }));
      showSurface(surface);
    },
    [showSurface, update],
  );

  const closeDocument = useCallback(
    (id: string) => {
      const current = stateRef.current;
      const closing = closePlanDocument({ ...current, currentSurface: latest.current.currentSurface }, id);
      update((now) => ({ ...now, openDocuments: closing.openDocuments, activeId: closing.activeId }));
      if (closing.activate !== undefined) latest.current.onActivateSurface(closing.activate);
      if (closing.focusFirstCard) requestAnimationFrame(() => focusFirstPlanCard());
    },
    [update],
  );

  const retry = useCallback(() => {
    const current = stateRef.current;
    const active = current.openDocuments.find((document) => document.id === current.activeId);
    if (active === undefined) return;
    openDocument(active);
    update((now) => ({ ...now, reloadNonce: now.reloadNonce + 1 }));
  }, [openDocument, update]);

  const setScrollTop = useCallback(
    (offset: number) =>
      update((current) =>
        current.activeId === null || current.scroll[current.activeId] === offset ? current : { ...current, scroll: { ...current.scroll, [current.activeId]: offset } },
      ),
    [update],
  );

  const markUpdated = useCallback(
    (id: string) => update((current) => (current.updatedIds.includes(id) ? current : { ...current, updatedIds: [...current.updatedIds, id] })),
    [update],
  );

  // A new chat starts with nothing remembered; without a chat nothing is active.
  const shownChat = useRef(chatId);
  useEffect(() => {
    if (shownChat.current === chatId) return;
    shownChat.current = chatId;
    update((current) => ({ ...current, availableDocuments: [], updatedIds: [], activeId: chatId === null ? null : current.activeId }));
  }, [chatId, update]);

  // The panel decides what shows: another surface leaves the plan tab, an open plan's surface activates it.
  useEffect(() => {
    if (currentSurface === null) return;
    const id = parsePlanSurface(currentSurface);
    if (id === null) {
      update((current) => (current.activeId === null ? current : { ...current, activeId: null }));
      return;
    }
    if (!stateRef.current.openDocuments.some((document) => document.id === id)) return;
    update((current) => (current.activeId === id ? current : { ...current, activeId: id }));
    latest.current.setContextualVisible?.(true);
  }, [currentSurface, update]);

  const { openDocuments, activeId, scroll, previousSurface } = state;
  const openIds = useMemo(() => openDocuments.map((document) => document.id), [openDocuments]);
  const reportOpen = useRef(onOpenDocumentsChange);
  useEffect(() => {
    reportOpen.current = onOpenDocumentsChange;
  });
  useEffect(() => {
    reportOpen.current?.(openIds);
  }, [openIds]);

  useEffect(() => {
    store.write({ openDocuments, activeId, currentSurface, scroll, previousSurface });
  }, [store, openDocuments, activeId, currentSurface, scroll, previousSurface]);

  const activeDocument = useMemo(() => openDocuments.find((document) => document.id === activeId) ?? null, [openDocuments, activeId]);
  const content = useActiveDocumentContent(activeDocument, chatId, state.reloadNonce, texts);

  const value = useMemo<PlanDocumentsValue>(
    () => ({
      currentSurface,
      designDocument: state.designDocument,
      openDocuments,
      availableDocuments: state.availableDocuments,
      activeDocument,
      ...content,
      updatedIds: state.updatedIds,
      revealNonce: state.revealNonce,
      scrollTop: activeId === null ? 0 : (scroll[activeId] ?? 0),
      rememberDocument,
      registerDocument,
      openDocument,
      activateDocument,
      deactivateDocument,
      closeDocument,
      retry,
      setScrollTop,
      markUpdated,
    }),
    [
      currentSurface,
      state.designDocument,
      state.availableDocuments,
      state.updatedIds,
      state.revealNonce,
      openDocuments,
      activeDocument,
      content,
      activeId,
      scroll,
      rememberDocument,
      registerDocument,
      openDocument,
      activateDocument,
      deactivateDocument,
      closeDocument,
      retry,
      setScrollTop,
      markUpdated,
    ],
  );
  // A layout effect: the provider draws the value in the same frame as the change.
  useLayoutEffect(() => onValue(value), [onValue, value]);
  return null;
}

type ContentTexts = Parameters<typeof planMarkdown>[2] & { openFailed: string };

/**
 * The active document's content: a plan's is read from the chat's plan (and read again, quietly,
 * while the plan runs), another type carries its own markdown. Only the newest read lands.
 */
function useActiveDocumentContent(document: PlanDocument | null, chatId: string | null, reloadNonce: number, texts: ContentTexts): DocumentContent {
  const [fetched, setFetched] = useState<{ key: string; content: DocumentContent } | null>(null);
  const id = document?.id ?? null;
  const type = document?.type ?? null;
  const planId = document?.planId ?? null;
  const version = document?.version ?? 0;
  const status = document?.status ?? null;
  const ownMarkdown = document?.markdown ?? null;
  const loadKey = type === 'plan' && id !== null && chatId !== null ? `${chatId}\n${id}\n${String(version)}\n${String(reloadNonce)}` : null;
  useEffect(() => {
    if (loadKey === null || chatId === null) return undefined;
    // The first read shows its failure; a quiet refresh that fails keeps what is shown, but shows
    // its failure when it replaced the first read before anything was shown.
    let quiet = false;
    let shown = false;
    const show = (content: DocumentContent) => {
      shown = true;
      setFetched({ key: loadKey, content });
    };
    const openFailed = () => {
      if (!quiet || !shown) show({ ...NO_CONTENT, error: texts.openFailed });
    };
    const planLoad = createLatestLoad({
      load: (signal) => fetchAgentPlan(chatId, signal),
      take: (plan) => {
        if (plan === null || plan.id !== planId) {
          openFailed();
          return;
        }
        show({ markdown: planMarkdown({ version }, plan, texts), html: planHtml({ version }, plan), loading: false, error: null });
      },
      fail: openFailed,
    });
    void planLoad.run();
    // A refresh replaces a read in progress, whose answer may be older than the change announced.
    const refresh = () => {
      quiet = true;
      planLoad.drop();
      return planLoad.run();
    };
    const isRunning = status === 'approved' || status === 'in_progress';
    const unsubscribe = isRunning ? subscribeGlobalWorkspaceEvents(['agent-task'], refresh, { isImmediate: false }) : null;
    return () => {
      planLoad.drop();
      unsubscribe?.();
    };
  }, [loadKey, chatId, planId, version, status, texts]);

  if (id === null) return NO_CONTENT;
  if (type !== 'plan') return { markdown: ownMarkdown, html: null, loading: false, error: null };
  if (chatId === null) return { ...NO_CONTENT, error: texts.openFailed };
  return fetched !== null && fetched.key === loadKey ? fetched.content : LOADING;
}
