// The threads of one project with its active thread: the list (completed by the active chat when
// the list lacks it), reloaded on the server's "chats" and "chat-activity" announcements, and the
// creation of a thread, one at a time, opened with the open surfaces of the current scope.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { matchPath, useLocation, useNavigate, type Location, type NavigateFunction } from 'react-router';
import { ROUTE_PATHS, routePath, subscribeGlobalWorkspaceEvents } from '../../platform';
import { carryThreadWorkspace } from '../../workspace/contracts';
import { fetchChat, notifyChatsChanged } from './chatOperations';
import type { Chat } from './chatRecord';
import { createProjectChat, fetchProjectChats } from './projectChats';
import type { EnsureThreadOptions, ProjectThreads, ThreadAutonomy } from './projectThreadsContext';

const THREAD_PARAMETER = 'thread';
/** The query parameters that a new thread's address keeps. */
const KEPT_PARAMETERS = ['surface', 'node', 'table'] as const;

function routeChatId(location: Location): string | null {
  return matchPath(ROUTE_PATHS.chat, location.pathname)?.params.chatId ?? null;
}

function activeThreadOf(location: Location): string | null {
  return routeChatId(location) ?? (new URLSearchParams(location.search).get(THREAD_PARAMETER) || null);
}

/** The address and the way to leave it, as they stand now (callbacks run after renders). */
interface Current {
  location: Location;
  navigate: NavigateFunction;
}

/** Replaces the history entry with one without "thread" when "thread" names the chat. */
function dropThreadParameter({ location, navigate }: Current, chatId: string): void {
  const query = new URLSearchParams(location.search);
  if (query.get(THREAD_PARAMETER) !== chatId) return;
  query.delete(THREAD_PARAMETER);
  const search = query.toString();
  void navigate({ pathname: location.pathname, search: search ? `?${search}` : '', hash: location.hash }, { replace: true, state: location.state as unknown });
}

/** The list loads of one project and its one creation in flight. */
interface ProjectLoader {
  load: () => Promise<void>;
  create: (modelId?: string, autonomy?: ThreadAutonomy) => Promise<Chat | null>;
}

export function useProjectThreads(projectId: string | null): ProjectThreads {
  const location = useLocation();
  const navigate = useNavigate();
  const activeThread = activeThreadOf(location);
  const [list, setList] = useState<{ projectId: string | null; threads: readonly Chat[] | null }>({ projectId, threads: null });
  // A new project starts unknown, also when it was shown before.
  const [listedProject, setListedProject] = useState(projectId);
  if (listedProject !== projectId) {
    setListedProject(projectId);
    setList({ projectId, threads: null });
  }
  const [creating, setCreating] = useState(false);
  const current = useRef<Current>({ location, navigate });
  const loader = useRef<ProjectLoader | null>(null);
  const creatingThread = useRef(false);

  useEffect(() => {
    current.current = { location, navigate };
  }, [location, navigate]);

  useEffect(() => {
    if (projectId === null) return undefined;
    const controller = new AbortController();
    const { signal } = controller;
    let generation = 0;
    let lastGood: readonly Chat[] | null = null;
    let creation: Promise<Chat | null> | null = null;

    const load = async (): Promise<void> => {
      generation += 1;
      const run = generation;
      const isCurrent = () => !signal.aborted && run === generation;
      const activeId = activeThreadOf(current.current.location);
      try {
        let threads = await fetchProjectChats(projectId, signal);
        if (!isCurrent()) return;
        if (activeId !== null && !threads.some((thread) => thread.id === activeId)) {
          const active = await fetchChat(activeId, { signal }).catch(() => null);
          if (active?.id === activeId && active.projectId === projectId) threads = [...threads, active];
        }
        if (!isCurrent()) return;
        lastGood = threads;
        setList({ projectId, threads });
        if (activeId !== null && !threads.some((thread) => thread.id === activeId)) dropThreadParameter(current.current, activeId);
      } catch {
        if (!isCurrent()) return;
        setList({ projectId, threads: lastGood ?? [] });
      }
    };

    const create = (modelId?: string, autonomy?: ThreadAutonomy): Promise<Chat | null> => {
      if (creation) return creation;
      const request: Promise<Chat | null> = createProjectChat(projectId, {
        ...(modelId === undefined ? {} : { modelId }),
        ...(autonomy === undefined ? {} : { autonomy }),
      }).finally(() => {
        if (creation === request) creation = null;
      });
      creation = request;
      return request;
    };

    loader.current = { load, create };
    void load();
    const stopInvalidations = subscribeGlobalWorkspaceEvents(['chats', 'chat-activity'], load, { isImmediate: false });
    return () => {
      controller.abort();
      stopInvalidations();
      if (loader.current?.load === load) loader.current = null;
    };
  }, [projectId]);

  const refrescar = useCallback(() => loader.current?.load() ?? Promise.resolve(), []);

  const createThread = useCallback(
    async (modelId?: string, autonomy?: ThreadAutonomy): Promise<boolean> => {
      const projectLoader = loader.current;
      if (creatingThread.current || projectId === null || !projectLoader) return false;
      creatingThread.current = true;
      setCreating(true);
      try {
        const chat = await projectLoader.create(modelId, autonomy);
        if (!chat) return false;
        void projectLoader.load();
        notifyChatsChanged();
        const { location: from } = current.current;
        carryThreadWorkspace(projectId, routeChatId(from), chat.id);
        const query = new URLSearchParams(from.search);
        const kept = new URLSearchParams();
        for (const name of KEPT_PARAMETERS) {
          const value = query.get(name);
          if (value !== null) kept.set(name, value);
        }
        const search = kept.toString();
        await current.current.navigate(
          { pathname: routePath('chat', { chatId: chat.id }), search: search ? `?${search}` : '' },
          { state: { createdChat: { ...chat, projectId } } },
        );
        return true;
      } catch {
        return false;
      } finally {
        creatingThread.current = false;
        setCreating(false);
      }
    },
    [projectId],
  );

  const ensureThread = useCallback(
    async (modelId?: string, autonomy?: ThreadAutonomy, options: EnsureThreadOptions = {}): Promise<string | null> => {
      const active = activeThreadOf(current.current.location);
      if (active !== null) return active;
      const projectLoader = loader.current;
      if (projectId === null || !projectLoader) return null;
      const chat = await projectLoader.create(modelId, autonomy);
      if (!chat) return null;
      options.onCreated?.(chat.id);
      void projectLoader.load();
      notifyChatsChanged();
      if (!options.shouldPreserveWorkspace) {
        await current.current.navigate(routePath('chat', { chatId: chat.id }), { replace: true, state: { createdChat: { ...chat, projectId } } });
      }
      return chat.id;
    },
    [projectId],
  );

  const discardRouteThread = useCallback((chatId: string): boolean => {
    if (activeThreadOf(current.current.location) !== chatId) return false;
    dropThreadParameter(current.current, chatId);
    return true;
  }, []);

  const threads = list.projectId === projectId ? list.threads : null;
  return useMemo(
    () => ({ threads, activeThread, createThread, creandoThread: creating, ensureThread, refrescar, discardRouteThread }),
    [threads, activeThread, createThread, creating, ensureThread, refrescar, discardRouteThread],
  );
}
