// The commands and skills that the composer writes as tokens, the set of skill tokens that count
// as an invocation while the page lives, and the texts that a compose mode starts with.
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

/**
 * Skill tokens written during this page's life. Only these count as an invocation: a token that
 * comes back with a stored draft after a reload is ordinary text.
 */
export const knownSkillMentions = new Set<string>();

export function registerSkillMention(skill: ComposerSkill): string {
  const token = serializeSkillMention(skill);
  knownSkillMentions.add(token);
  return token;
}

/** The text a compose mode of the new-chat page starts with, or null for any other mode. */
export function composeModePrefill(mode: string | null | undefined): string | null {
  switch (mode) {
    case 'app':
      return `${mentionMarkup.serialize(APP_COMMAND)} `;
    case 'skill-creator':
      return `${registerSkillMention(SKILL_CREATOR_SKILL)} `;
    case 'automation':
      return `${mentionMarkup.serialize(AUTOMATION_COMMAND)} `;
    case 'integration':
      return `${mentionMarkup.serialize(INTEGRATION_COMMAND)} `;
    default:
      return null;
  }
}
