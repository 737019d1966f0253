// A page builds its slot objects anew on every render; a view reading one slot renders again only
// when that slot's data changed.
import { render } from '@testing-library/react';
import { createElement, memo } from 'react';
import { describe, expect, it } from 'vitest';
import { ThreadSlotsProvider, sameSlotValue, settledSlots, useThreadSlot, type ThreadSlots } from './threadSlots';

/** A view of the thread that its page's renders reach only through the slot it reads. */
const BudgetReader = memo(function BudgetReader({ seen }: { seen: unknown[] }) {
  seen.push(useThreadSlot('contextBudget'));
  return null;
});

describe('the thread slots a page hands on every render', () => {
  it('render a reader again only when the data of its slot changes', () => {
    const seen: unknown[] = [];
    const page = (slots: ThreadSlots) => (
      <ThreadSlotsProvider slots={slots}>
        <BudgetReader seen={seen} />
      </ThreadSlotsProvider>
    );
    const onRender = () => undefined;
    const { rerender } = render(page({ contextBudget: { modelId: 'm1', chatId: 'c1' }, promptContext: { automations: [] }, renderAssistantExtras: onRender }));
    const first = seen[0];
    const rendersAtStart = seen.length;

    // The same data in new objects, with another slot changing: the reader keeps its value.
    for (const placeholder of ['Ask', 'Ask again', 'Ask once more']) {
      rerender(page({ contextBudget: { modelId: 'm1', chatId: 'c1' }, promptContext: { automations: [] }, renderAssistantExtras: onRender, composerPlaceholder: placeholder }));
    }
    expect(seen).toHaveLength(rendersAtStart);
    expect(seen.at(-1)).toBe(first);

    rerender(page({ contextBudget: { modelId: 'm2', chatId: 'c1' }, promptContext: { automations: [] }, renderAssistantExtras: onRender }));
    expect(seen.at(-1)).toEqual({ modelId: 'm2', chatId: 'c1' });
    expect(seen).toHaveLength(rendersAtStart + 1);
  });

  it('keep the slots object while no slot changed, and take each changed slot as given', () => {
    const budget = { modelId: 'm1' };
    const previous: ThreadSlots = { contextBudget: budget, filesAwaitingApproval: ['u1', 'u2'] };
    expect(settledSlots(previous, { contextBudget: { modelId: 'm1' }, filesAwaitingApproval: ['u1', 'u2'] })).toBe(previous);

    const approvals = ['u1'];
    const next = settledSlots(previous, { contextBudget: { modelId: 'm1' }, filesAwaitingApproval: approvals });
    expect(next.contextBudget).toBe(budget);
    expect(next.filesAwaitingApproval).toBe(approvals);

    // A slot the page no longer gives goes.
    expect(settledSlots(previous, { contextBudget: budget })).toEqual({ contextBudget: budget });
    // ... also when another slot, given as undefined, takes its place and the count stays.
    expect(settledSlots(previous, { contextBudget: budget, errorBanner: undefined })).toEqual({ contextBudget: budget, errorBanner: undefined });
  });

  const action = (): void => undefined;
  const element = createElement('span', null, 'Project');
  it.each([
    ['equal primitives', 'm1', 'm1', true],
    ['different primitives', 'm1', 'm2', false],
    ['objects with the same fields', { a: 1, b: 'x' }, { a: 1, b: 'x' }, true],
    ['an extra field', { a: 1 }, { a: 1, b: undefined }, false],
    ['nested data', { list: [{ id: 'a' }], none: null }, { list: [{ id: 'a' }], none: null }, true],
    ['nested data that differs deep down', { list: [{ id: 'a' }] }, { list: [{ id: 'b' }] }, false],
    ['an array and an object with its indices', ['x'], { 0: 'x' }, false],
    ['the same function', action, action, true],
    ['functions of the same text', (): void => undefined, (): void => undefined, false],
    ['the same element', element, element, true],
    ['elements of the same kind and props', createElement('span', null, 'Project'), createElement('span', null, 'Project'), false],
    ['a class instance and its data', new Date(0), new Date(0), false],
  ] as const)('compare %s', (_case, a, b, same) => {
    expect(sameSlotValue(a, b)).toBe(same);
  });
});
