import { describe, expect, it } from 'vitest';
import { attachmentOfFile } from '../runtime/composerAttachments';
import { registerSkillMention } from './knownSkillMentions';
import { composerSendGuard, firstTurnRefusal } from './composerSendRules';
import { parseComposerMessage } from './parseComposerMessage';
import { newAppChatPath, newAutomationChatHref, newChatWithPromptPath } from './newChatLinks';

const skillCreator = registerSkillMention({ id: 'system:skill-creator', name: 'skill-creator' });

describe('the composer’s send guard', () => {
  const file = new File(['a'], 'a.csv');
  it.each([
    { name: 'a text', text: 'Close March', files: 0, allowed: true },
    { name: 'only the plan directive', text: ':command[Plan]{name=plan} ', files: 0, allowed: false },
    { name: 'only the plan directive and a file', text: ':command[Plan]{name=plan}', files: 1, allowed: false },
    { name: 'the plan directive with content', text: ':command[Plan]{name=plan} draft the close', files: 0, allowed: true },
    { name: 'content at the length limit', text: 'x'.repeat(20_000), files: 0, allowed: true },
    { name: 'content over the length limit', text: 'x'.repeat(20_001), files: 0, allowed: false },
    { name: 'the plan token not counted in the length', text: `:command[Plan]{name=plan} ${'x'.repeat(20_000)}`, files: 0, allowed: true },
  ])('$name: $allowed', ({ text, files, allowed }) => {
    const attachments = Array.from({ length: files }, (_, index) => attachmentOfFile(file, `f-${String(index)}`));
    expect(composerSendGuard({ text, attachments })).toBe(allowed);
  });
});

describe('whether a new chat’s first turn can go out', () => {
  it.each([
    { name: 'a text', text: 'Close March', files: 0, refusal: null },
    { name: 'an unfinished command', text: '/summarise the ledger', files: 0, refusal: 'unfinished-command' },
    { name: 'an unfinished command with a file', text: '/summarise', files: 1, refusal: 'unfinished-command' },
    { name: 'a known skill alone', text: `${skillCreator} `, files: 0, refusal: null },
    { name: 'a known skill with arguments', text: `${skillCreator} a skill for audits`, files: 0, refusal: null },
    { name: 'a skill token not written on this page', text: ':skill[report]{name=skill-9}', files: 0, refusal: null },
    { name: 'the plan directive alone', text: ':command[Plan]{name=plan}', files: 1, refusal: 'empty-plan' },
    { name: 'a blank text', text: '   ', files: 0, refusal: 'blank' },
    { name: 'a blank text with a file', text: '', files: 1, refusal: null },
    { name: 'a text over the limit', text: 'x'.repeat(20_001), files: 0, refusal: 'too-long' },
  ])('$name: $refusal', ({ text, files, refusal }) => {
    expect(firstTurnRefusal(parseComposerMessage(text), files)).toBe(refusal);
  });
});

describe('links to a pre-filled new chat', () => {
  it.each([
    { link: newChatWithPromptPath('Close March & April?'), expected: '/chat/new?prompt=Close+March+%26+April%3F' },
    { link: newChatWithPromptPath('Close', 'p 1'), expected: '/chat/new?prompt=Close&project=p+1' },
    { link: newAppChatPath(), expected: '/chat/new?compose=app' },
    { link: newAppChatPath('p-1'), expected: '/chat/new?compose=app&project=p-1' },
    { link: newAutomationChatHref('p-1'), expected: '/chat/new?compose=automation&project=p-1' },
  ])('$expected', ({ link, expected }) => {
    expect(link).toBe(expected);
  });
});
