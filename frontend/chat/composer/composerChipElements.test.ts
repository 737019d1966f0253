import { describe, expect, it, vi } from 'vitest';
import { renderComposerDirectiveChip, showSkillArgumentHints } from './composerChipElements';
import { REMOVE_RESOURCE_MENTION_EVENT } from './resourceMentionEvents';

const chip = (type: string, id = 'x-1', label = 'Close books') => renderComposerDirectiveChip({ token: `:${type}[${label}]{name=${id}}`, type, id, label });

describe("the editor's token chips", () => {
  it.each([
    ['command', 'command-chip', 'Plan'],
    ['skill', 'skill-chip', '/Plan'],
    ['automation', 'resource-mention-chip', 'Plan'],
    ['project', 'resource-mention-chip', 'Plan'],
    ['other', 'mention-chip', 'Plan'],
  ])('a %s token shows as %s', (type, slot, text) => {
    const element = chip(type, 'plan', 'Plan');
    const shown = element.matches(`[data-slot="${slot}"]`) ? element : element.querySelector(`[data-slot="${slot}"]`);
    expect(shown?.textContent).toBe(text);
  });

  it("removes a resource's chip through the window event, and pressing the button keeps the focus", () => {
    const element = chip('automation', 'a-1', 'Cards');
    const button = element.querySelector('button');
    expect(button?.getAttribute('aria-label')).toBe('Remove Cards from message context');
    const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true });
    button?.dispatchEvent(press);
    expect(press.defaultPrevented).toBe(true);
    const onRemove = vi.fn();
    window.addEventListener(REMOVE_RESOURCE_MENTION_EVENT, onRemove);
    button?.click();
    window.removeEventListener(REMOVE_RESOURCE_MENTION_EVENT, onRemove);
    expect((onRemove.mock.calls[0]?.[0] as CustomEvent<unknown> | undefined)?.detail).toEqual({ id: 'a-1', type: 'automation' });
  });

  it("shows a skill's argument hint only while the skill is known to have one and its token ends the text", () => {
    const root = document.createElement('div');
    const skill = chip('skill', 's-1', 'report');
    root.append(skill);
    const token = ':skill[report]{name=s-1}';
    const hint = root.querySelector<HTMLElement>('[data-slot="skill-argument-hint"]');
    const hints = (skillId: string) => (skillId === 's-1' ? '<month>' : undefined);
    expect(showSkillArgumentHints(root, `run ${token}  `, hints)).toBe(true);
    expect([hint?.hidden, hint?.textContent]).toEqual([false, '<month>']);
    expect(showSkillArgumentHints(root, `run ${token} now`, hints)).toBe(false);
    expect(hint?.hidden).toBe(true);
    expect(showSkillArgumentHints(root, `run ${token}`, () => undefined)).toBe(false);
    expect(hint?.hidden).toBe(true);
  });
});
