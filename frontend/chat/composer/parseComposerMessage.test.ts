import { afterEach, describe, expect, it } from 'vitest';
import { serializeSkillMention } from './composerCommands';
import { composeModePrefill, knownSkillMentions, registerSkillMention } from './knownSkillMentions';
import { mentionMarkup } from './mentionMarkup';
import { parseComposerMessage } from './parseComposerMessage';

afterEach(() => {
  knownSkillMentions.clear();
});

describe('mention tokens', () => {
  it.each([
    ['a label that is its id', { id: 'X', type: 'project', label: 'X' }, ':project[X]'],
    ['an id apart from the label', { id: 'app-1', type: 'app', label: 'Sales' }, ':app[Sales]{name=app-1}'],
  ])('%s', (_name, item, token) => {
    expect(mentionMarkup.serialize(item)).toBe(token);
    expect(mentionMarkup.parse(`a ${token} b`)).toEqual([
      { kind: 'text', text: 'a ' },
      { kind: 'mention', type: item.type, label: item.label, id: item.id },
      { kind: 'text', text: ' b' },
    ]);
  });

  it.each([
    ['a line break in the label', ':project[a\nb]'],
    ['an empty label', ':project[]'],
    ['a type longer than 64 characters', `:${'t'.repeat(65)}[x]`],
    ['a space in the type', ':my type[x]'],
  ])('reads %s as text', (_name, text) => {
    expect(mentionMarkup.parse(text)).toEqual([{ kind: 'text', text }]);
  });
});

describe('parseComposerMessage', () => {
  const report = { id: 'skill-1', name: 'report' };
  const audit = { id: 'skill-2', name: 'audit' };

  it('takes a known skill alone as "/<name>" without args', () => {
    const token = registerSkillMention(report);
    expect(parseComposerMessage(` ${token} `)).toEqual({ content: '/report', planDirective: false, invokedSkill: { id: 'skill-1', name: 'report' } });
  });

  it('hands the rest of the text to a known skill as its args', () => {
    const token = registerSkillMention(report);
    expect(parseComposerMessage(`${token} for March`)).toEqual({
      content: 'for March',
      planDirective: false,
      invokedSkill: { id: 'skill-1', name: 'report', args: 'for March' },
    });
  });

  it('keeps a skill token not written during this page as text', () => {
    const token = serializeSkillMention(report);
    expect(parseComposerMessage(`${token} now`)).toEqual({ content: `${token} now`, planDirective: false });
  });

  it('invokes the later of two known skills and removes both', () => {
    const first = registerSkillMention(report);
    const second = registerSkillMention(audit);
    expect(parseComposerMessage(`${first} ${second} go`)).toEqual({
      content: 'go',
      planDirective: false,
      invokedSkill: { id: 'skill-2', name: 'audit', args: 'go' },
    });
  });

  it('reads the plan token alone as an empty content with the plan directive', () => {
    expect(parseComposerMessage(':command[Plan]{name=plan}')).toEqual({ content: '', planDirective: true });
  });

  it('keeps resources and other commands in the content', () => {
    const text = ':command[Plan]{name=plan} check :project[Close]{name=p1} with :command[App]{name=app}';
    expect(parseComposerMessage(text)).toEqual({ content: 'check :project[Close]{name=p1} with :command[App]{name=app}', planDirective: true });
  });
});

describe('composeModePrefill', () => {
  it.each([
    ['app', ':command[App]{name=app} '],
    ['automation', ':command[Automation]{name=automation} '],
    ['integration', ':command[Integration]{name=integration} '],
    ['skill-creator', ':skill[skill-creator]{name=system:skill-creator} '],
    ['chat', null],
    [null, null],
  ])('%s', (mode, text) => {
    expect(composeModePrefill(mode)).toBe(text);
  });

  it('makes the skill-creator text count as an invocation', () => {
    const text = composeModePrefill('skill-creator') ?? '';
    expect(parseComposerMessage(`${text}for invoices`).invokedSkill).toEqual({ id: 'system:skill-creator', name: 'skill-creator', args: 'for invoices' });
  });
});
