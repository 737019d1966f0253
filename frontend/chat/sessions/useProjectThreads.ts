// The threads of one project with its active thread: the list (a resource of the page, completed by
// the active chat when the list lacks it), reloaded on the server's "chats" and "chat-activity"
// announcements, and the creation of a thread, one at a time, opened with the open surfaces of the
// current scope.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { matchPath, useLocation, useNavigate, type Location, type NavigateFunction } from 'react-router';
import { defineResource, useResource } from '../../platform/cache';
import { ROUTE_PATHS, routePath } from '../../platform/routing';
import { carryThreadWorkspace } from '../../workspace/contracts';
import { fetchChat, notifyChatsChanged } from './chatOperations';
import type { Chat } from './chatRecord';
import { createProjectChat, fetchProjectChats } from './projectChats';
import type { EnsureThreadOptions, ProjectThreads, ThreadAutonomy } from './projectThreadsContext';

const THREAD_PARAMETER = 'thread';
const NO_THREADS: readonly Chat[] = Object.freeze([]);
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

/** The arguments of one project's list: how to read and leave the active thread as they stand when it loads. */
interface ThreadListArguments {
  projectId: string;
  activeThread: () => string | null;
  dropActiveThread: (chatId: string) => void;
}

/**
 * The project's threads, completed by the active chat when it belongs to the project and the list
 * lacks it; an active thread that names no chat of the project leaves the address. Each view starts
 * a project unknown, also one it showed before.
 */
const PROJECT_THREADS_RESOURCE = defineResource<ThreadListArguments, readonly Chat[]>({
  key: ({ projectId }) => `project-threads:${projectId}`,
  load: async ({ projectId, activeThread, dropActiveThread }, signal) => {
    const activeId = activeThread();
    let threads: readonly Chat[] = await fetchProjectChats(projectId, signal);
    if (activeId !== null && !threads.some((thread) => thread.id === activeId)) {
      const active = await fetchChat(activeId, { signal }).catch(() => null);
      signal.throwIfAborted();
      if (active?.id === activeId && active.projectId === projectId) threads = [...threads, active];
    }
    if (activeId !== null && !threads.some((thread) => thread.id === activeId)) dropActiveThread(activeId);
    return threads;
  },
  invalidatedBy: { kinds: ['chats', 'chat-activity'] },
});

export function useProjectThreads(projectId: string | null): ProjectThreads {
  const location = useLocation();
  const navigate = useNavigate();
  const activeThread = activeThreadOf(location);
  const [creating, setCreating] = useState(false);
  const current = useRef<Current>({ location, navigate });
  // The one creation in flight of each project.
  const creations = useRef(new Map<string, Promise<Chat | null>>());
  const creatingThread = useRef(false);

  useEffect(() => {
    current.current = { location, navigate };
  }, [location, navigate]);

  const listArguments = useMemo<ThreadListArguments | null>(
    () =>
      projectId === null
        ? null
        : {
            projectId,
            activeThread: () => activeThreadOf(current.current.location),
            dropActiveThread: (chatId) => dropThreadParameter(current.current, chatId),
          },
    [projectId],
  );
  const { state, reload: refrescar } = useResource(PROJECT_THREADS_RESOURCE, listArguments, { startsUnknown: true });

  const createInProject = useCallback((project: string, modelId?: string, autonomy?: ThreadAutonomy): Promise<Chat | null> => {
    const inFlight = creations.current.get(project);
    if (inFlight) return inFlight;
    const request: Promise<Chat | null> = createProjectChat(project, {
      ...(modelId === undefined ? {} : { modelId }),
      ...(autonomy === undefined ? {} : { autonomy }),
    }).finally(() => {
      if (creations.current.get(project) === request) creations.current.delete(project);
    });
    creations.current.set(project, request);
    return request;
  }, []);

  const createThread = useCallback(
    async (modelId?: string, autonomy?: ThreadAutonomy): Promise<boolean> => {
      if (creatingThread.current || projectId === null) return false;
      creatingThread.current = true;
      setCreating(true);
      try {
        const chat = await createInProject(projectId, modelId, autonomy);
        if (!chat) return false;
        void refrescar();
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
    [projectId, createInProject, refrescar],
  );

  const ensureThread = useCallback(
    async (modelId?: string, autonomy?: ThreadAutonomy, options: EnsureThreadOptions = {}): Promise<string | null> => {
      const active = activeThreadOf(current.current.location);
      if (active !== null) return active;
      if (projectId === null) return null;
      const chat = await createInProject(projectId, modelId, autonomy);
      if (!chat) return null;
      options.onCreated?.(chat.id);
      void refrescar();
      notifyChatsChanged();
      if (!options.shouldPreserveWorkspace) {
        await current.current.navigate(routePath('chat', { chatId: chat.id }), { replace: true, state: { createdChat: { ...chat, projectId } } });
      }
      return chat.id;
    },
    [projectId, createInProject, refrescar],
  );

  const discardRouteThread = useCallback((chatId: string): boolean => {
    if (activeThreadOf(current.current.location) !== chatId) return false;
    dropThreadParameter(current.current, chatId);
    return true;
  }, []);

  // A failed first load lists nothing; a failed reload keeps the last list.
  const threads = state.status === 'ready' ? state.data : state.status === 'error' ? NO_THREADS : null;
  return useMemo(
    () => ({ threads, activeThread, createThread, creandoThread: creating, ensureThread, refrescar, discardRouteThread }),
    [threads, activeThread, createThread, creating, ensureThread, refrescar, discardRouteThread],
  );
}
