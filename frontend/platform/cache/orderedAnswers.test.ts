import { describe, expect, it } from 'vitest';
import { createOrderedAnswers, type AnswerTicket } from './orderedAnswers';

/**
 * Plays an interleaving: `start x` (or `reset x`) starts request x, `answer x` asks whether its
 * answer lands, `fail x` is its failure (it asks nothing). Answers the requests whose answers landed.
 */
function play(steps: readonly string[]): string[] {
  const answers = createOrderedAnswers();
  const tickets = new Map<string, AnswerTicket>();
  const landed: string[] = [];
  for (const step of steps) {
    const [verb, name = ''] = step.split(' ');
    if (verb === 'start' || verb === 'reset') tickets.set(name, answers.start({ reset: verb === 'reset' }));
    else if (verb === 'answer' && tickets.get(name)?.land()) landed.push(name);
  }
  return landed;
}

describe('createOrderedAnswers', () => {
  it.each([
    { case: 'answers in the order asked', steps: ['start a', 'start b', 'answer a', 'answer b'], landed: ['a', 'b'] },
    { case: 'an older answer after a newer one', steps: ['start a', 'start b', 'answer b', 'answer a'], landed: ['b'] },
    { case: 'an answer from before a reset', steps: ['start a', 'reset r', 'answer a', 'answer r'], landed: ['r'] },
    { case: 'an answer from before a reset that failed', steps: ['start a', 'reset r', 'fail r', 'answer a'], landed: [] },
    { case: 'a refresh started after a reset, answering first', steps: ['reset r', 'start b', 'answer b', 'answer r'], landed: ['b'] },
    { case: 'a refresh started after a reset, answering last', steps: ['reset r', 'start b', 'answer r', 'answer b'], landed: ['r', 'b'] },
    { case: 'overlapping refreshes, the middle one first', steps: ['start a', 'start b', 'start c', 'answer b', 'answer a', 'answer c'], landed: ['b', 'c'] },
    { case: 'a newer request that failed', steps: ['start a', 'start b', 'fail b', 'answer a'], landed: ['a'] },
    { case: 'a failure between two answers', steps: ['start a', 'start b', 'start c', 'answer a', 'fail b', 'answer c'], landed: ['a', 'c'] },
    { case: 'two resets, the older answering last', steps: ['reset r', 'reset s', 'answer s', 'answer r'], landed: ['s'] },
    { case: 'the same answer asked twice', steps: ['start a', 'answer a', 'answer a'], landed: ['a'] },
  ])('$case', ({ steps, landed }) => {
    expect(play(steps)).toEqual(landed);
  });

  it('keeps each set of answers apart', () => {
    const first = createOrderedAnswers();
    const second = createOrderedAnswers();
    const older = first.start();
    second.start({ reset: true });
    second.start().land();
    expect(older.land()).toBe(true);
  });
});
