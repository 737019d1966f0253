// The skill tokens that count as an invocation while the page lives, and the texts that a compose
// mode of the new-chat page starts with (the skill creator's counts as an invocation).
import { APP_COMMAND, AUTOMATION_COMMAND, INTEGRATION_COMMAND, serializeSkillMention, SKILL_CREATOR_SKILL, type ComposerSkill } from './composerCommands';
import { mentionMarkup } from './mentionMarkup';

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
