import { describe, expect, it } from 'vitest';
import { ServerSentEventParser } from './serverSentEvents';

describe('ServerSentEventParser', () => {
  it.each([
    {
      name: 'named event with JSON data',
      chunks: ['event: resource-invalidated\ndata: {"kind":"apps"}\n\n'],
      events: [{ type: 'resource-invalidated', data: '{"kind":"apps"}' }],
    },
    { name: 'unnamed event is a message', chunks: ['data: x\n\n'], events: [{ type: 'message', data: 'x' }] },
    { name: 'data lines are joined with LF', chunks: ['data: a\ndata:b\n\n'], events: [{ type: 'message', data: 'a\nb' }] },
    { name: 'comments and id/retry lines are skipped', chunks: [': hi\nid: 4\nretry: 5\nevent: resync\ndata\n\n'], events: [{ type: 'resync', data: '' }] },
    { name: 'an event without data is not dispatched', chunks: ['event: heartbeat\n\n'], events: [] },
    {
      name: 'chunks split inside a line and between CR and LF',
      chunks: ['event: heart', 'beat\r', '\ndata: 1\r', '\n\r', '\n'],
      events: [{ type: 'heartbeat', data: '1' }],
    },
    { name: 'CR alone ends lines', chunks: ['data: a\r\r'], events: [{ type: 'message', data: 'a' }] },
    { name: 'an unfinished event waits for its blank line', chunks: ['data: a\n'], events: [] },
  ])('$name', ({ chunks, events }) => {
    const parser = new ServerSentEventParser();
    expect(chunks.flatMap((chunk) => parser.push(chunk))).toEqual(events);
  });
});
