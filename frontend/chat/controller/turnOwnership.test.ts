import { describe, expect, it } from 'vitest';
import { TurnOwnership, type TurnOwner, type ViewSend } from './turnOwnership';

// Who owns the view's turn, built up step by step; each piece of work is named, so that a case
// reads which work was aborted.
class Scene {
  readonly turn = new TurnOwnership();
  private readonly sends = new Map<string, ViewSend>();
  private readonly work = new Map<string, AbortController>();

  send(name: string): void {
    const send: ViewSend = { controller: new AbortController(), claimedChat: null, attempt: null, accepted: false, stopped: false };
    this.sends.set(name, send);
    this.work.set(name, send.controller);
    this.turn.takeForSend(send);
  }

  round(name: string): void {
    this.work.set(name, this.turn.takeForRound());
  }

  queued(name: string): void {
    const send: ViewSend = { controller: new AbortController(), claimedChat: null, attempt: null, accepted: false, stopped: false };
    this.sends.set(name, send);
    this.work.set(name, send.controller);
    this.turn.queue(send.controller);
  }

  /** The named piece of work ends; answers whether it still owned the turn. */
  ends(name: string): boolean {
    const send = this.sends.get(name);
    if (send) return this.turn.sendEnded(send);
    return this.turn.roundEnded(this.controller(name));
  }

  controller(name: string): AbortController {
    const controller = this.work.get(name);
    if (!controller) throw new Error(`no work named ${name}`);
    return controller;
  }

  sendNamed(name: string): ViewSend | undefined {
    return this.sends.get(name);
  }

  get aborted(): string[] {
    return [...this.work].filter(([, controller]) => controller.signal.aborted).map(([name]) => name);
  }
}

type Step = (scene: Scene) => void;
const send =
  (name = 'send'): Step =>
  (scene) =>
    scene.send(name);
const round =
  (name = 'round'): Step =>
  (scene) =>
    scene.round(name);
const queued =
  (name = 'queued'): Step =>
  (scene) =>
    scene.queued(name);
const accepted =
  (runId: string, name: string): Step =>
  (scene) =>
    scene.turn.accepted(runId, scene.controller(name));
const ends =
  (name: string): Step =>
  (scene) =>
    void scene.ends(name);
const follow =
  (runId: string | null): Step =>
  (scene) =>
    scene.turn.follow(runId);
const stop: Step = (scene) => void scene.turn.stop();
const drop: Step = (scene) => scene.turn.drop();
const dispose: Step = (scene) => scene.turn.dispose();
const interrupt =
  (chatId: string): Step =>
  (scene) =>
    scene.turn.interrupt(chatId);

function play(steps: readonly Step[]): Scene {
  const scene = new Scene();
  for (const step of steps) step(scene);
  return scene;
}

describe('the hand-overs of the view’s turn', () => {
  it.each<{ name: string; steps: Step[]; owner: TurnOwner; aborted: string[] }>([
    { name: 'nothing owns a new view', steps: [], owner: 'none', aborted: [] },
    { name: 'a send takes a free turn', steps: [send()], owner: 'send', aborted: [] },
    { name: 'a round takes a free turn', steps: [round()], owner: 'round', aborted: [] },
    { name: 'a round takes the turn from a send', steps: [send(), round()], owner: 'round', aborted: ['send'] },
    { name: 'a newer round takes the turn from the older', steps: [round('old'), round('new')], owner: 'round', aborted: ['old'] },
    { name: 'a send takes the turn from a round without aborting it', steps: [round(), send()], owner: 'send', aborted: [] },
    { name: 'a queued send owns no turn', steps: [queued()], owner: 'none', aborted: [] },
    { name: 'a stop aborts the send and leaves a queued send alone', steps: [send(), queued(), stop], owner: 'none', aborted: ['send'] },
    { name: 'a stop aborts the round', steps: [round(), stop], owner: 'none', aborted: ['round'] },
    { name: 'a view without a chat aborts the round and leaves a queued send alone', steps: [round(), queued(), drop], owner: 'none', aborted: ['round'] },
    { name: 'unmounting aborts the owner and every queued send', steps: [send(), queued('q1'), queued('q2'), dispose], owner: 'send', aborted: ['send', 'q1', 'q2'] },
    { name: 'unmounting aborts the round that took the turn from a stopped send', steps: [send(), stop, round(), dispose], owner: 'round', aborted: ['send', 'round'] },
    { name: 'an interrupt aborts the owning send, which keeps the turn until it ends', steps: [send(), interrupt('chat-2')], owner: 'send', aborted: ['send'] },
    { name: 'an interrupt reaches no round', steps: [round(), interrupt('chat-2')], owner: 'round', aborted: [] },
    { name: 'an interrupt reaches no queued send', steps: [queued(), interrupt('chat-2')], owner: 'none', aborted: [] },
    { name: 'the owner that ended frees the turn', steps: [send(), ends('send')], owner: 'none', aborted: [] },
  ])('$name', ({ steps, owner, aborted }) => {
    const scene = play(steps);
    expect(scene.turn.owner).toBe(owner);
    expect(scene.turn.busy).toBe(owner !== 'none');
    expect(scene.aborted).toEqual(aborted);
  });

  it.each<{ name: string; steps: Step[]; late: string; owner: TurnOwner; aborted: string[] }>([
    { name: 'a send taken over by a round', steps: [send(), round()], late: 'send', owner: 'round', aborted: ['send'] },
    { name: 'an older round', steps: [round('old'), round('new')], late: 'old', owner: 'round', aborted: ['old'] },
    { name: 'a round after a stop and a new send', steps: [round(), stop, send()], late: 'round', owner: 'send', aborted: ['round'] },
    { name: 'a stopped send, once a round took the turn', steps: [send(), stop, round()], late: 'send', owner: 'round', aborted: ['send'] },
    { name: 'a queued send', steps: [round(), queued()], late: 'queued', owner: 'round', aborted: [] },
    { name: 'a round a send took the turn from', steps: [round(), send()], late: 'round', owner: 'send', aborted: [] },
  ])('the late end of a stale owner changes nothing: $name', ({ steps, late, owner, aborted }) => {
    const scene = play(steps);
    expect(scene.ends(late)).toBe(false);
    expect(scene.turn.owner).toBe(owner);
    expect(scene.aborted).toEqual(aborted);
  });

  it('marks the view’s send stopped, also once it lost the turn, and forgets it when it ends', () => {
    const scene = play([send(), round()]);
    expect(scene.turn.owningSend).toBeNull();
    expect(scene.turn.stop()).toBe(scene.sendNamed('send'));
    expect(scene.sendNamed('send')?.stopped).toBe(true);
    scene.ends('send');
    expect(scene.turn.runningSend).toBeNull();
    expect(scene.turn.stop()).toBeNull();
  });
});

describe('the run the view follows', () => {
  it.each<{ name: string; steps: Step[]; followed: string | null }>([
    { name: 'a send’s accepted run becomes the followed run', steps: [send(), accepted('run-1', 'send')], followed: 'run-1' },
    { name: 'a queued send’s accepted run becomes the followed run', steps: [follow('run-1'), queued(), accepted('run-2', 'queued')], followed: 'run-2' },
    { name: 'another run’s end leaves it followed', steps: [follow('run-1'), (scene) => scene.turn.runEnded('run-0')], followed: 'run-1' },
    { name: 'its end ends the following', steps: [follow('run-1'), (scene) => scene.turn.runEnded('run-1')], followed: null },
    { name: 'a stop follows no run', steps: [send(), accepted('run-1', 'send'), stop], followed: null },
    { name: 'a view without a chat follows no run', steps: [round(), follow('run-1'), drop], followed: null },
    { name: 'the owner’s end leaves the followed run', steps: [round(), follow('run-1'), ends('round')], followed: 'run-1' },
  ])('$name', ({ steps, followed }) => {
    expect(play(steps).turn.followed).toBe(followed);
  });
});

describe('whether a send may start', () => {
  it.each<{ name: string; steps: Step[]; recoveryPending?: boolean; allowed: boolean; queues: boolean }>([
    { name: 'an idle view', steps: [], allowed: true, queues: false },
    { name: 'an idle view whose recovery is pending', steps: [], recoveryPending: true, allowed: false, queues: false },
    { name: 'a send owning the turn', steps: [send()], allowed: false, queues: false },
    { name: 'a round owning the turn, no run followed yet', steps: [round()], allowed: false, queues: false },
    { name: 'a round following a run', steps: [round(), follow('run-1')], allowed: true, queues: true },
    { name: 'a followed run, whatever the recovery', steps: [follow('run-1')], recoveryPending: true, allowed: true, queues: true },
    { name: 'a queued send still being submitted', steps: [follow('run-1'), queued()], allowed: false, queues: true },
    { name: 'a queued send accepted', steps: [follow('run-1'), queued(), accepted('run-1', 'queued')], allowed: true, queues: true },
    { name: 'a queued send that ended unaccepted', steps: [follow('run-1'), queued(), ends('queued')], allowed: true, queues: true },
    { name: 'a stop of the followed run', steps: [round(), follow('run-1'), stop], allowed: true, queues: false },
  ])('$name', ({ steps, recoveryPending = false, allowed, queues }) => {
    const scene = play(steps);
    expect(scene.turn.canSend(recoveryPending)).toBe(allowed);
    expect(scene.turn.sendQueues).toBe(queues);
  });
});

describe('the interrupted chat', () => {
  it.each<{ name: string; steps: Step[]; noted: string | null }>([
    { name: 'an owning send interrupted for a chat notes the chat', steps: [send(), interrupt('chat-2')], noted: 'chat-2' },
    { name: 'nothing is noted without an owning send', steps: [round(), interrupt('chat-2')], noted: null },
    { name: 'a stopped send is not interrupted', steps: [send(), stop, interrupt('chat-2')], noted: null },
    { name: 'the note is cleared once attached to', steps: [send(), interrupt('chat-2'), (scene) => scene.turn.clearInterrupted()], noted: null },
  ])('$name', ({ steps, noted }) => {
    const { turn } = play(steps);
    for (const chatId of ['chat-1', 'chat-2', null]) expect(turn.interruptedFor(chatId)).toBe(chatId !== null && chatId === noted);
  });
});
