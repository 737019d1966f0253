// The skills the user may invoke, as the composer's skill chips read them. A stand-in until the
// command menu loads the list: it knows no skills, so no chip shows an argument hint yet.
import { useSyncExternalStore } from 'react';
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

export function useSkillArgumentHint(skillId: string): string | undefined {
  const read = () => invocableSkills.getState().find((skill) => skill.id === skillId)?.argumentHint;
  return useSyncExternalStore(invocableSkills.subscribe, read, read);
}
