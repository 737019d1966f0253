// A composed text split into what a turn sends: its content, whether it asks for a plan, and the
// skill it invokes (a skill token written during this page's life).
import { PLAN_COMMAND, serializeSkillMention } from './composerCommands';
import { knownSkillMentions } from './knownSkillMentions';
import { mentionMarkup } from './mentionMarkup';

export interface ParsedComposerMessage {
  content: string;
  planDirective: boolean;
  invokedSkill?: { id: string; name: string; args?: string };
}

export function parseComposerMessage(text: string): ParsedComposerMessage {
  const pieces = mentionMarkup.parse(text);
  const planDirective = pieces.some((piece) => piece.kind === 'mention' && piece.type === 'command' && piece.id === PLAN_COMMAND.id);
  let skill: { id: string; name: string } | undefined;
  const removed = new Set<string>();
  for (const piece of pieces) {
    if (piece.kind !== 'mention' || piece.type !== 'skill') continue;
    const token = serializeSkillMention({ id: piece.id, name: piece.label });
    if (!knownSkillMentions.has(token)) continue;
    skill = { id: piece.id, name: piece.label };
    removed.add(token);
  }
  if (planDirective) removed.add(mentionMarkup.serialize(PLAN_COMMAND));

  let rest = text;
  for (const token of removed) rest = rest.split(token).join('');
  rest = rest.trim();
  if (!skill) return { content: rest, planDirective };
  const invokedSkill = rest === '' ? { ...skill } : { ...skill, args: rest };
  return { content: rest === '' ? `/${skill.name}` : rest, planDirective, invokedSkill };
}
