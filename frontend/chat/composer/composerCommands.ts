// The commands and skills that the composer writes as tokens.
import { mentionMarkup, type MentionItem } from './mentionMarkup';

export const PLAN_COMMAND: MentionItem = { id: 'plan', type: 'command', label: 'Plan' };
export const APP_COMMAND: MentionItem = { id: 'app', type: 'command', label: 'App' };
export const AUTOMATION_COMMAND: MentionItem = { id: 'automation', type: 'command', label: 'Automation' };
export const INTEGRATION_COMMAND: MentionItem = { id: 'integration', type: 'command', label: 'Integration' };

export interface ComposerSkill {
  id: string;
  name: string;
}

export const SKILL_CREATOR_SKILL: ComposerSkill = { id: 'system:skill-creator', name: 'skill-creator' };

export function serializeSkillMention(skill: ComposerSkill): string {
  return mentionMarkup.serialize({ id: skill.id, type: 'skill', label: skill.name });
}
