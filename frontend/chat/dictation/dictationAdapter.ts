// The dictation adapter the composer runtime uses, the page's active session, and the count of
// sessions that are finishing (the composer shows its transcribing state while there are any).
import { onDemandModule } from '../../platform';
import { cancelDictationServerSession, completeDictationServerSession, createDictationServerSession } from './dictationApi';
import { DictationSession, type DictationSessionDependencies } from './dictationSession';

export interface DictationAdapter {
  readonly disableInputDuringDictation: boolean;
  listen: () => DictationSession;
}

const dictationEngine = onDemandModule(() => import('./dictationEngine'));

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

const DEFAULT_DEPENDENCIES: DictationSessionDependencies = {
  createServerSession: createDictationServerSession,
  completeServerSession: completeDictationServerSession,
  cancelServerSession: cancelDictationServerSession,
  loadEngine: () => dictationEngine.load(),
  finalizing: { raise: () => changeFinalizing(1), lower: () => changeFinalizing(-1) },
};

/** The adapter: each `listen` makes a new session, makes it the active one and begins it. */
export function createDictationAdapter(overrides: Partial<DictationSessionDependencies> = {}): DictationAdapter {
  return {
    disableInputDuringDictation: true,
    listen() {
      const session = new DictationSession({ ...DEFAULT_DEPENDENCIES, ...overrides });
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
