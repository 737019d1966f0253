// The skills the user may invoke from the composer's "/" menu, read once per minute at most and
// shared by every composer of the page.
import { apiRoute, requestApiJson } from '../../platform/api';
import { fieldsOf, isFilledText, isOneOf, isText, readList } from '../../platform/records';
import { createCachedCatalog, useCachedCatalog } from '../catalog/cachedCatalog';

export const SKILL_ORIGINS = ['quarlent', 'user', 'organization'] as const;
export type SkillOrigin = (typeof SKILL_ORIGINS)[number];

export interface InvocableSkill {
  id: string;
  name: string;
  description?: string;
  origin: SkillOrigin;
  argumentHint?: string;
}

export const INVOCABLE_SKILLS_TTL_MS = 60_000;
export const SKILLS_LOAD_FAILED_TEXT = 'Could not load the skills.';

export function readInvocableSkill(value: unknown): InvocableSkill | null {
  const fields = fieldsOf(value);
  if (!isFilledText(fields.id) || !isFilledText(fields.name)) return null;
  return {
    id: fields.id,
    name: fields.name,
    ...(isFilledText(fields.description) ? { description: fields.description } : {}),
    origin: isOneOf(fields.origin, SKILL_ORIGINS) ? fields.origin : 'user',
    ...(isText(fields.argumentHint) && fields.argumentHint.trim() !== '' ? { argumentHint: fields.argumentHint } : {}),
  };
}

export async function fetchInvocableSkills(signal?: AbortSignal): Promise<InvocableSkill[]> {
  return requestApiJson(apiRoute('skills', 'invocable'), {
    signal,
    readError: () => new Error(SKILLS_LOAD_FAILED_TEXT),
    parse: (value) => readList(fieldsOf(value).skills, readInvocableSkill),
  });
}

const skillsStore = createCachedCatalog<readonly InvocableSkill[]>({
  empty: [],
  ttlMs: INVOCABLE_SKILLS_TTL_MS,
  fetch: () => fetchInvocableSkills(),
});

export const loadSkillsStore = skillsStore.load;
/** Drops the answer of a running load and reads the list again (after a skill was added or changed). */
export const refreshSkillsStore = skillsStore.refresh;
export const subscribeSkillsStore = skillsStore.subscribe;
export const resetSkillsStore = skillsStore.reset;
export const invocableSkillsNow = (): readonly InvocableSkill[] => skillsStore.getState().value;

export function useInvocableSkills(): { skills: readonly InvocableSkill[]; loaded: boolean } {
  const state = useCachedCatalog(skillsStore);
  return { skills: state.value, loaded: state.loadedAt !== null };
}

/** The argument hint of a known skill, shown after its chip. */
export function skillArgumentHint(skillId: string): string | undefined {
  return invocableSkillsNow().find((skill) => skill.id === skillId)?.argumentHint;
}

export function hasSkillArgumentHints(): boolean {
  return invocableSkillsNow().some((skill) => skill.argumentHint !== undefined);
}
