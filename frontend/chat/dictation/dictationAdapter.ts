// The dictation adapter the composer runtime uses, the page's active session, and the count of
// sessions that are finishing (the composer shows its transcribing state while there are any).
// The session's code loads with the composer's dictation controls, the only place a dictation
// starts from, so the start of the page does not carry it.
import { onDemandModule } from '../../platform/routing';
import type { DictationSession, DictationSessionDependencies } from './dictationSession';

export interface DictationAdapter {
  readonly disableInputDuringDictation: boolean;
  listen: () => DictationSession;
}

const dictationEngine = onDemandModule(() => import('./dictationEngine'));
// The session with its server calls.
const dictationSessionCode = onDemandModule(async () => {
  const [{ DictationSession }, server] = await Promise.all([import('./dictationSession'), import('./dictationServerSessions')]);
  return { DictationSession, server };
});

let sessionCode: Awaited<ReturnType<typeof dictationSessionCode.load>> | null = null;

/** Loads the session's code; a dictation can start once it is in. */
export async function loadDictationSessionCode(): Promise<void> {
  sessionCode = await dictationSessionCode.load();
}

let activeSession: DictationSession | null = null;
let finalizingCount = 0;
const finalizingListeners = new Set<() => void>();

function changeFinalizing(step: number): void {
  finalizingCount += step;
  for (const listener of [...finalizingListeners]) listener();
}

export function isDictationFinalizing(): boolean {
  return finalizingCount > 0;
}

export function subscribeDictationFinalizing(listener: () => void): () => void {
  finalizingListeners.add(listener);
  return () => void finalizingListeners.delete(listener);
}

function defaultDependencies(server: typeof import('./dictationServerSessions')): DictationSessionDependencies {
  return {
    createServerSession: server.createDictationServerSession,
    completeServerSession: server.completeDictationServerSession,
    cancelServerSession: server.cancelDictationServerSession,
    loadEngine: () => dictationEngine.load(),
    finalizing: { raise: () => changeFinalizing(1), lower: () => changeFinalizing(-1) },
  };
}

/**
 * The adapter: each `listen` makes a new session, makes it the active one and begins it. A
 * dictation starts from the controls, which load with the session's code (`loadDictationSessionCode`).
 */
export function createDictationAdapter(overrides: Partial<DictationSessionDependencies> = {}): DictationAdapter {
  return {
    disableInputDuringDictation: true,
    listen() {
      if (sessionCode === null) throw new Error('A dictation started before its code was loaded.');
      const session = new sessionCode.DictationSession({ ...defaultDependencies(sessionCode.server), ...overrides });
      activeSession = session;
      void session.begin();
      return session;
    },
  };
}

/** Cancels the active session, if it has not ended. */
export function cancelActiveDictation(): void {
  activeSession?.cancel();
}
