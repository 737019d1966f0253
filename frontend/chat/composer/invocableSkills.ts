// The skills the user may invoke, as the composer's skill chips read them. A stand-in until the
// command menu loads the list: it knows no skills, so no chip shows an argument hint yet.
import { createStore } from '../runtime/store';

export interface InvocableSkill {
  id: string;
  name: string;
  argumentHint?: string;
}

const invocableSkills = createStore<readonly InvocableSkill[]>([]);

export function setInvocableSkills(skills: readonly InvocableSkill[]): void {
  invocableSkills.setState(skills);
}

export const subscribeInvocableSkills = invocableSkills.subscribe;

export function skillArgumentHint(skillId: string): string | undefined {
  return invocableSkills.getState().find((skill) => skill.id === skillId)?.argumentHint;
}

export function hasSkillArgumentHints(): boolean {
  return invocableSkills.getState().some((skill) => skill.argumentHint !== undefined);
}
