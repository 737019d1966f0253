// The prompts that the composer's "/" menu offers: the user's and the organization's, read together
// at most once per minute and shared by every composer of the page. A failed organization read
// keeps the organization prompts already shown; a failed read of the user's prompts stores nothing.
import { useMemo } from 'react';
import { createCachedCatalog, useCachedCatalog } from '../catalog/cachedCatalog';
import { fetchOrgPrompts, fetchUserPrompts, type Prompt } from './promptsClient';

export const PROMPTS_TTL_MS = 60_000;

export interface PromptsCache {
  prompts: readonly Prompt[];
  orgPrompts: readonly Prompt[];
}

export const EMPTY_PROMPTS_CACHE: PromptsCache = { prompts: [], orgPrompts: [] };

const promptsStore = createCachedCatalog<PromptsCache>({
  empty: EMPTY_PROMPTS_CACHE,
  ttlMs: PROMPTS_TTL_MS,
  async fetch(previous) {
    const [prompts, orgPrompts] = await Promise.all([fetchUserPrompts(), fetchOrgPrompts().catch(() => previous.orgPrompts)]);
    return { prompts, orgPrompts };
  },
});

export const loadPromptsCache = promptsStore.load;
/** Drops the answer of a running load and reads both lists again (after a prompt changed). */
export const refreshPromptsStore = promptsStore.refresh;
export const invalidatePromptsCache = promptsStore.refresh;
export const resetPromptsStore = promptsStore.reset;

export function usePrompts(): { prompts: readonly Prompt[]; orgPrompts: readonly Prompt[]; loaded: boolean } {
  const state = useCachedCatalog(promptsStore);
  const orgPrompts = useMemo(() => state.value.orgPrompts.filter((prompt) => prompt.enabled === true), [state.value.orgPrompts]);
  return { prompts: state.value.prompts, orgPrompts, loaded: state.loadedAt !== null };
}
