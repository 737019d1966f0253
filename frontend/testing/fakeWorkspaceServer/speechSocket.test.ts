// @vitest-environment node
// The speech socket on the fake server's real HTTP server: a grant points at it, it reads audio
// events with the client's framing and answers as the dictation area scripts it.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import { decodeTranscriptMessage, encodeAudioEvent } from '../../chat/dictation/eventStreamFraming';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';
import { startFakeHttpServer, type RunningFakeHttpServer } from './httpServer';

let api: FakeWorkspaceServer;
let http: RunningFakeHttpServer;
let token: string;

beforeEach(async () => {
  api = new FakeWorkspaceServer();
  api.dictation.enabled = true;
  http = await startFakeHttpServer({ api });
  const user = api.addUser({ email: 'ada@example.com' });
  token = api.startSession(user.id);
});

afterEach(async () => {
  await http.close();
});

async function grantUrl(): Promise<string> {
  const answer = await fetch(`${http.origin}/api/dictation/sessions`, { method: 'POST', headers: { Authorization: `Bearer ${token}` } });
  expect(answer.status).toBe(201);
  return ((await answer.json()) as { url: string }).url;
}

interface Conversation {
  received: Uint8Array[];
  closeCode: number;
}

/** Opens the socket, sends the messages once it is open and collects what comes back until it closes. */
function converse(url: string, messages: Uint8Array[]): Promise<Conversation> {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url);
    const received: Uint8Array[] = [];
    socket.on('open', () => {
      for (const message of messages) socket.send(message);
    });
    socket.on('message', (data) => received.push(new Uint8Array(data as Buffer)));
    socket.on('close', (closeCode) => resolve({ received, closeCode }));
    socket.on('error', reject);
  });
}

const frame = (samples: number) => encodeAudioEvent(new Int16Array(samples).fill(1_000));
const endOfAudio = () => encodeAudioEvent(new Int16Array(0));

describe('the fake server speech socket', () => {
  it('points grants at itself, counts valid frames and answers partial and final texts, then closes', async () => {
    api.dictation.speechScript.finals = ['hello world', 'again'];
    const url = await grantUrl();
    expect(url).toMatch(/^ws:\/\/127\.0\.0\.1:\d+\/dictation-speech\/dictation-1$/);
    const broken = frame(1_600);
    broken[broken.length - 1] = (broken.at(-1) ?? 0) ^ 0xff;

    const { received } = await converse(url, [frame(1_600), frame(1_600), broken, frame(700), endOfAudio()]);

    const record = api.dictation.lastSession();
    expect(record).toMatchObject({ framesReceived: 3, frameSamples: [1_600, 1_600, 700], invalidMessages: 1, endOfAudioReceived: true });
    expect(received).toHaveLength(4);
    expect(received.map((bytes) => decodeTranscriptMessage(bytes)?.text ?? null)).toEqual([null, 'hello world', null, 'again']);
  });

  it.each([
    { fault: 'exception' as const, error: /Transcribe streaming error: The audio stream could not be read/ },
    { fault: 'malformed' as const, error: /too short/ },
  ])('answers the end of audio with the scripted $fault message', async ({ fault, error }) => {
    api.dictation.speechScript.fault = fault;
    const { received } = await converse(await grantUrl(), [frame(1_600), endOfAudio()]);
    expect(received).toHaveLength(1);
    expect(() => decodeTranscriptMessage(received[0] ?? new Uint8Array())).toThrow(error);
  });

  it('stays open after its answers when told never to close', async () => {
    api.dictation.speechScript.neverClose = true;
    const socket = new WebSocket(await grantUrl());
    const answered = new Promise<void>((resolve) => socket.on('message', () => resolve()));
    await new Promise<void>((resolve) => socket.on('open', () => resolve()));
    socket.send(endOfAudio());
    await answered;
    // A close would come right after the answers, before the answer to a ping sent after them.
    const ponged = new Promise<void>((resolve) => socket.on('pong', () => resolve()));
    socket.ping();
    await ponged;
    expect(socket.readyState).toBe(WebSocket.OPEN);
    socket.close();
  });

  it('closes a socket of an unknown or finished session with a policy code', async () => {
    const url = await grantUrl();
    expect((await converse(url.replace('dictation-1', 'dictation-9'), [])).closeCode).toBe(1008);
    api.dictation.sessions.get('dictation-1')!.state = 'cancelled';
    expect((await converse(url, [])).closeCode).toBe(1008);
  });
});
