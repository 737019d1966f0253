import { describe, expect, it } from 'vitest';
import type { LiveTurn } from '../turns/liveTurn';
import { startWorkTrace } from '../turns/workTrace';
import type { ChatMessage } from './chatMessage';
import { withCurrentLiveAssistant } from './liveAssistantRow';
import { liveAssistantMessage } from './transcriptMerge';

// A turn with every field the reply's record can take, so the record names all of them.
const FULL_TURN: LiveTurn = {
  acceptedAt: '2026-03-01T10:00:01.000Z',
  publicProgress: 'Reading the ledger',
  workTrace: startWorkTrace('2026-03-01T10:00:00.000Z'),
  timeline: [{ type: 'text', text: 'Three entries differ.' }] as LiveTurn['timeline'],
  failure: 'The agent stopped',
  stopped: true,
  hasExternalEffects: true,
  textFrozen: true,
};

describe('the live assistant row brought up to date', () => {
  it('takes every field of the turn\'s record as it is now, and keeps what the page added to the row', () => {
    const current = liveAssistantMessage(FULL_TURN);
    // The row the list was built with: each of the record's fields stale, plus the page's own.
    const stale = Object.fromEntries(Object.keys(current).map((key) => [key, `stale ${key}`]));
    const row = { ...stale, planDocuments: ['plan-1'] } as unknown as ChatMessage;

    const updated = withCurrentLiveAssistant(row, current);

    expect(updated).toEqual({ ...current, planDocuments: ['plan-1'] });
  });
});
