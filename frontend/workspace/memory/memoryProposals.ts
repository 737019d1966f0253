// The memory proposals of a project that wait for a confirmation, and the panel's error texts. The
// proposals are read anew each time the panel shows them; a failed read is kept as the panel's
// error in place of the list, so that the panel can tell an answered refusal from a request that
// got no answer.
import { defineResource } from '../../platform/cache';
import { fetchMemoryProposals, MemoryRequestError, type MemoryProposal } from './memoryClient';

export type PanelError = { key: 'proposalsFailed' | 'loadFailed' | 'saveRefused' | 'saveFailed' } | { text: string };

/** A failure with an answer gives the fixed text; one without gives its own message, else the fallback. */
export function panelError(error: unknown, answered: 'proposalsFailed' | 'saveRefused', fallback: 'loadFailed' | 'saveFailed'): PanelError {
  if (error instanceof MemoryRequestError) return { key: answered };
  const message = error instanceof Error ? error.message : '';
  return message === '' ? { key: fallback } : { text: message };
}

export type ProposalsRead = { proposals: readonly MemoryProposal[] } | { error: PanelError };

export const MEMORY_PROPOSALS = defineResource<string, ProposalsRead>({
  key: (projectId) => `project:${projectId}:memory-proposals`,
  staleTimeMs: 0,
  load: async (projectId, signal) => {
    try {
      return { proposals: await fetchMemoryProposals(projectId, signal) };
    } catch (failure) {
      // A read dropped because the panel closed is no answer to show.
      if (signal.aborted) throw failure;
      return { error: panelError(failure, 'proposalsFailed', 'loadFailed') };
    }
  },
});
