// The workspace invalidation stream: the server names the kind of resource that changed, and every
// view subscribed to that kind reloads. One bus per scope (a project, or the whole organization);
// refreshes are debounced, run one at a time per subscriber, and respect a minimum interval.
// Each opening of the stream (the first and every reconnect) refreshes the subscribers present
// then: their reads started before the stream was open and may have missed an announcement. A
// subscriber that comes while the stream is open has missed nothing, so the page holds the stream
// open from the moment the organization is known, before its views start reading.
import { apiRoute } from '../api/apiRoute';
import { STREAM_CLOSED, type EventStream } from './eventStream';
import type { ResourceKind } from './resourceKinds';
import { openSharedEventSource } from './sharedEventSource';

export const INVALIDATION_DEBOUNCE_MS = 100;
export const STREAM_WATCHDOG_MS = 20_000;
export const RECONNECT_INITIAL_MS = 1_000;
export const RECONNECT_MAX_MS = 30_000;

/** The stream's event names besides "open" and "error". */
export const WORKSPACE_EVENT_NAMES = ['resource-invalidated', 'resync', 'heartbeat'] as const;

/**
 * One announcement heard (an invalidation, a resync, an opening): every refresh it causes gets the
 * same object, so the views of one resource can share the one load that starts after it.
 */
export type Announcement = object;

export type RefreshFunction = (announcement: Announcement) => Promise<unknown>;

export interface SubscribeOptions {
  minIntervalMs?: number;
  isImmediate?: boolean;
}

export interface InvalidationSubscriber {
  kinds: ReadonlySet<string>;
  refresh: RefreshFunction;
  minIntervalMs: number;
  isActive: boolean;
  isRunning: boolean;
  isDirty: boolean;
  lastStartedAt: number;
  timer: ReturnType<typeof setTimeout> | null;
  /** The latest announcement that asked for a refresh. */
  announcement: Announcement;
}

export interface WorkspaceEventBusOptions {
  /** Fractions in [0, 1) for the reconnection jitter. */
  random?: () => number;
}

/** The `kind` of a "resource-invalidated" event's data, or null when the data has none. */
export function invalidatedKind(data: unknown): string | null {
  if (typeof data !== 'string') return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(data);
  } catch {
    return null;
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return null;
  const kind = (parsed as { kind?: unknown }).kind;
  return typeof kind === 'string' ? kind : null;
}

function isStillActive(subscriber: InvalidationSubscriber): boolean {
  return subscriber.isActive;
}

export class WorkspaceEventBus {
  readonly subscribers = new Set<InvalidationSubscriber>();
  private source: EventStream | null = null;
  private watchdog: ReturnType<typeof setTimeout> | null = null;
  private reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private reconnectDelay = RECONNECT_INITIAL_MS;
  private holds = 0;
  private readonly holdsAhead = new Set<() => void>();
  private opened = false;
  private openWaiters: (() => void)[] = [];
  private readonly random: () => number;

  constructor(
    private readonly open: () => EventStream,
    options: WorkspaceEventBusOptions = {},
  ) {
    this.random = options.random ?? Math.random;
  }

  /** True while the bus holds a stream (connecting or open). */
  get isConnected(): boolean {
    return this.source !== null;
  }

  /** True once the server has answered the current stream, until it drops. */
  get isOpen(): boolean {
    return this.opened;
  }

  private get isWanted(): boolean {
    return this.holds > 0 || this.subscribers.size > 0;
  }

  /**
   * Keeps the stream open without a subscriber, until the answered release; the views that
   * subscribe once it is open need no catch-up.
   */
  hold(): () => void {
    const release = this.takeHold();
    // The holder the holds ahead waited for has come: the stream stays open across.
    const ahead = [...this.holdsAhead];
    this.holdsAhead.clear();
    for (const releaseAhead of ahead) releaseAhead();
    return release;
  }

  /**
   * Opens the stream ahead of the view that will hold it, which may come moments later: the hold
   * ends when the next ordinary hold is taken (the stream stays open across) or at the answered
   * release, whichever comes first. Nothing is done while the stream is held already: that holder
   * decides when it closes.
   */
  holdAhead(): () => void {
    if (this.holds > 0) return () => undefined;
    const release = this.takeHold();
    this.holdsAhead.add(release);
    return () => {
      this.holdsAhead.delete(release);
      release();
    };
  }

  private takeHold(): () => void {
    this.holds += 1;
    if (this.holds === 1 && this.subscribers.size === 0) this.connect();
    let held = true;
    return () => {
      if (!held) return;
      held = false;
      this.holds -= 1;
      if (!this.isWanted) this.disconnect();
    };
  }

  /**
   * Settles once the stream being connected opens or fails; at once when it is open or not wanted.
   * A view that waits for it before its first read needs no catch-up at the opening.
   */
  whenOpen(): Promise<void> {
    if (this.opened || this.source === null) return Promise.resolve();
    return new Promise((resolve) => this.openWaiters.push(resolve));
  }

  private settleOpenWaiters(): void {
    const waiters = this.openWaiters;
    this.openWaiters = [];
    for (const resolve of waiters) resolve();
  }

  subscribe(kinds: readonly ResourceKind[], refresh: RefreshFunction, options: SubscribeOptions = {}): () => void {
    const subscriber: InvalidationSubscriber = {
      kinds: new Set(kinds),
      refresh,
      minIntervalMs: Math.max(0, options.minIntervalMs ?? 0),
      isActive: true,
      isRunning: false,
      isDirty: false,
      lastStartedAt: 0,
      timer: null,
      announcement: {},
    };
    this.subscribers.add(subscriber);
    if (this.subscribers.size === 1 && this.holds === 0) this.connect();
    if (options.isImmediate) void this.run(subscriber);

    return () => {
      if (!subscriber.isActive) return;
      subscriber.isActive = false;
      if (subscriber.timer !== null) clearTimeout(subscriber.timer);
      subscriber.timer = null;
      this.subscribers.delete(subscriber);
      if (!this.isWanted) this.disconnect();
    };
  }

  invalidate(kind: string): void {
    const announcement: Announcement = {};
    for (const subscriber of this.subscribers) {
      if (subscriber.kinds.has(kind)) this.schedule(subscriber, announcement);
    }
  }

  resyncAll(): void {
    const announcement: Announcement = {};
    for (const subscriber of this.subscribers) this.schedule(subscriber, announcement);
  }

  private schedule(subscriber: InvalidationSubscriber, announcement: Announcement, delay = INVALIDATION_DEBOUNCE_MS): void {
    if (!subscriber.isActive) return;
    subscriber.announcement = announcement;
    if (subscriber.timer !== null) return;
    const wait = Math.max(delay, subscriber.lastStartedAt + subscriber.minIntervalMs - Date.now());
    subscriber.timer = setTimeout(() => {
      subscriber.timer = null;
      void this.run(subscriber);
    }, wait);
  }

  private async run(subscriber: InvalidationSubscriber): Promise<void> {
    if (!subscriber.isActive) return;
    if (subscriber.isRunning) {
      subscriber.isDirty = true;
      return;
    }
    subscriber.isRunning = true;
    subscriber.lastStartedAt = Date.now();
    try {
      await subscriber.refresh(subscriber.announcement);
    } catch {
      // Each view reports its own load errors.
    }
    subscriber.isRunning = false;
    // The subscriber may have been removed while its refresh ran.
    if (subscriber.isDirty && isStillActive(subscriber)) {
      subscriber.isDirty = false;
      this.schedule(subscriber, subscriber.announcement, 0);
    }
  }

  private alive(): void {
    if (this.watchdog !== null) clearTimeout(this.watchdog);
    this.watchdog = setTimeout(() => {
      this.watchdog = null;
      this.reconnect();
    }, STREAM_WATCHDOG_MS);
  }

  private connect(): void {
    if (this.reconnectTimer !== null) clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
    let source: EventStream;
    try {
      source = this.open();
    } catch {
      this.scheduleReconnect();
      return;
    }
    this.source = source;
    this.alive();

    const current = (handler: (event: Event) => void) => (event: Event) => {
      if (this.source === source) handler(event);
    };
    source.addEventListener('open', current(() => {
      this.opened = true;
      this.alive();
      this.reconnectDelay = RECONNECT_INITIAL_MS;
      this.resyncAll();
      this.settleOpenWaiters();
    }));
    source.addEventListener('heartbeat', current(() => this.alive()));
    source.addEventListener('resync', current(() => {
      this.alive();
      this.resyncAll();
    }));
    source.addEventListener('resource-invalidated', current((event) => {
      this.alive();
      const kind = invalidatedKind((event as Partial<MessageEvent>).data);
      if (kind !== null) this.invalidate(kind);
    }));
    source.addEventListener('error', current(() => {
      // Announcements may be missed until the next "open", which refreshes every subscriber.
      this.opened = false;
      this.settleOpenWaiters();
      // A stream reconnecting by itself (state 0) is left alone.
      if (source.readyState === STREAM_CLOSED) this.reconnect();
    }));
  }

  private reconnect(): void {
    this.source?.close();
    this.source = null;
    this.opened = false;
    this.settleOpenWaiters();
    if (this.watchdog !== null) clearTimeout(this.watchdog);
    this.watchdog = null;
    this.scheduleReconnect();
  }

  private scheduleReconnect(): void {
    if (this.reconnectTimer !== null || !this.isWanted) return;
    const wait = this.reconnectDelay * (0.8 + this.random() * 0.4);
    this.reconnectDelay = Math.min(this.reconnectDelay * 2, RECONNECT_MAX_MS);
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null;
      this.connect();
    }, wait);
  }

  private disconnect(): void {
    this.source?.close();
    this.source = null;
    this.opened = false;
    this.settleOpenWaiters();
    if (this.watchdog !== null) clearTimeout(this.watchdog);
    this.watchdog = null;
    if (this.reconnectTimer !== null) clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
    this.reconnectDelay = RECONNECT_INITIAL_MS;
  }
}

const buses = new Map<string, WorkspaceEventBus>();

/** The stream URL of a scope: "workspace-events", with "?projectId=" for a project. */
export function workspaceEventsUrl(projectId: string | null): string {
  const base = apiRoute('workspace-events');
  return projectId ? `${base}?projectId=${encodeURIComponent(projectId)}` : base;
}

/** The bus of a project's scope, or of the organization-wide scope for null; made on first use. */
export function workspaceEventBusFor(projectId: string | null): WorkspaceEventBus {
  const key = projectId ?? '';
  let bus = buses.get(key);
  if (!bus) {
    bus = new WorkspaceEventBus(() => openSharedEventSource(workspaceEventsUrl(key || null), WORKSPACE_EVENT_NAMES));
    buses.set(key, bus);
  }
  return bus;
}

/** Keeps the organization-wide stream open until the answered release. */
export function holdOrganizationEvents(): () => void {
  return workspaceEventBusFor(null).hold();
}

/**
 * Opens the organization-wide stream as soon as the organization is known, before the view that
 * holds it for the page has come; that view's hold takes over from this one.
 */
export function holdOrganizationEventsAhead(): () => void {
  return workspaceEventBusFor(null).holdAhead();
}

/** How long a page waits for the organization's stream to open before it starts its reads anyway. */
export const ORGANIZATION_EVENTS_WAIT_MS = 500;

/**
 * Settles when the organization's stream is open (or has failed), or after the wait at most. The
 * opening's event is a task of the page's main thread: when the page starts rendering its views
 * first, their reads start before the stream is known open and are all read again at the opening.
 */
export function organizationEventsOpened(maxWaitMs = ORGANIZATION_EVENTS_WAIT_MS): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, maxWaitMs);
    void workspaceEventBusFor(null)
      .whenOpen()
      .then(() => {
        clearTimeout(timer);
        resolve();
      });
  });
}

export interface WorkspaceEventSubscription extends SubscribeOptions {
  projectId: string | null;
  kinds: readonly ResourceKind[];
  refresh: RefreshFunction;
}

export function subscribeWorkspaceEvents(subscription: WorkspaceEventSubscription): () => void {
  const { projectId, kinds, refresh, minIntervalMs, isImmediate = false } = subscription;
  return workspaceEventBusFor(projectId).subscribe(kinds, refresh, { minIntervalMs, isImmediate });
}

export function subscribeGlobalWorkspaceEvents(
  kinds: readonly ResourceKind[],
  refresh: RefreshFunction,
  options: { isImmediate?: boolean; minIntervalMs?: number } = {},
): () => void {
  return workspaceEventBusFor(null).subscribe(kinds, refresh, { isImmediate: options.isImmediate ?? true, minIntervalMs: options.minIntervalMs });
}
