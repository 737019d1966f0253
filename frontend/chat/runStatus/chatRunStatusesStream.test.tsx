import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { StandInStream } from '../../testing/testStreams';
import { useChatRunStatuses } from './useChatRunStatuses';

// The statuses behind the real invalidation bus, whose stream is a stand-in the test drives.
const streams = vi.hoisted(() => [] as StandInStream[]);
vi.mock('../../platform/events/sharedEventSource', async () => {
  const { StandInStream: Stream } = await import('../../testing/testStreams');
  return {
    openSharedEventSource: (url: string) => {
      const stream = new Stream(url);
      streams.push(stream);
      return stream;
    },
  };
});

const world = setUpPageWorld();

function statusRequests(): number {
  return world.server.requestsTo('/agent-runs/chat-statuses').length;
}

/** Fires a stream event and lets the bus's debounced refresh and its request run. */
async function streamEvent(type: string, data?: string, readyState?: number): Promise<void> {
  const stream = streams.at(-1);
  if (!stream) throw new Error('no stream was opened');
  await act(async () => {
    stream.emit(type, data, readyState);
    await new Promise((resolve) => setTimeout(resolve, 150));
  });
}

beforeEach(() => {
  streams.length = 0;
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.agentRuns.createRun('chat-1');
});

it('reads the statuses once at start, also when the stream first opens, and again on an announcement or a reconnection', async () => {
  const { result } = renderHook(() => useChatRunStatuses());
  await waitFor(() => expect(result.current.statuses.get('chat-1')?.indicator).toBe('working'));
  await streamEvent('open');
  expect(statusRequests()).toBe(1);

  // An announcement of one of the statuses' kinds.
  await streamEvent('resource-invalidated', JSON.stringify({ kind: 'chat-runs' }));
  await waitFor(() => expect(statusRequests()).toBe(2));

  // The stream reconnected by itself: announcements may have been missed meanwhile.
  await streamEvent('error', undefined, 0);
  await streamEvent('open');
  await waitFor(() => expect(statusRequests()).toBe(3));
});
