// The run notifier of one signed-in user: while the window is hidden or unfocused (or the alert
// offer may be needed) it polls the chat run statuses every 8 s, keeps the title and the badge
// counting unseen results while the page is hidden, announces what is new, and decides whether to
// offer alerts to a user who turned them off while an agent has been working for 30 s.
import type { NotificationPreferences } from '../../identity/contracts';
import { loadNotificationPreferences } from '../../identity';
import { createLatestLoad } from '../../platform/cache';
import { isDesktopShell, listenWindowFocus } from '../../platform/desktop';
import { AGENT_NOTIFICATION_PREFERENCES_EVENT, onWindowEvent } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import {
  forgetChatToOpenOnFocus,
  isWindowFocused,
  requestNotificationPermission,
  setDesktopBadge,
  windowTitleWithCount,
  type OpenChatAction,
} from '../../platform/notifications';
import { countUnseenResults, fetchChatRunStatuses, type ChatRunStatus } from '../runStatus/chatRunStatuses';
import { deliverAgentNotifications } from './deliverAgentNotifications';

export const POLL_INTERVAL_MS = 8_000;
export const OFFER_AFTER_WORKING_MS = 30_000;

export interface OfferState {
  shown: boolean;
  denied: boolean;
}

const HIDDEN_OFFER: OfferState = Object.freeze({ shown: false, denied: false });

/** The offer may be needed: alerts are off and the user has not dismissed it. */
export function isOfferEligible(preferences: NotificationPreferences): boolean {
  return !preferences.offerDismissed && !preferences.completions && !preferences.decisions;
}

function isHidden(): boolean {
  return document.visibilityState === 'hidden';
}

async function focused(): Promise<boolean> {
  try {
    return await isWindowFocused();
  } catch {
    return false;
  }
}

export interface NotifierOptions {
  now?: () => number;
}

export class AgentNotifierEngine {
  private active = false;
  private timer: ReturnType<typeof setInterval> | null = null;
  // One poll at a time: a new poll drops the one in progress, whose deliveries stop and whose
  // statuses then count for nothing.
  private readonly poll = createLatestLoad<ChatRunStatus[]>({
    load: (signal) => this.readAndAnnounce(signal),
    take: (statuses) => this.followOffer(statuses),
  });
  private readonly workingSince = new Map<string, number>();
  private offer: OfferState = HIDDEN_OFFER;
  private readonly listeners = new Set<() => void>();
  private cleanups: (() => void)[] = [];
  private open: OpenChatAction = () => undefined;

  constructor(
    readonly userId: string,
    private readonly options: NotifierOptions = {},
  ) {}

  /** How a notification opens its chat (the router's navigation). */
  setOpenAction(open: OpenChatAction): void {
    this.open = open;
  }

  getOffer = (): OfferState => this.offer;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  start(): void {
    if (this.active) return;
    this.active = true;
    const evaluate = () => void this.evaluate();
    const askOnFirstPress = () => {
      document.removeEventListener('pointerdown', askOnFirstPress, true);
      if (isDesktopShell() || typeof Notification !== 'function' || Notification.permission !== 'default') return;
      void requestNotificationPermission().catch(() => undefined);
    };
    document.addEventListener('pointerdown', askOnFirstPress, true);
    document.addEventListener('visibilitychange', evaluate);
    // Not a reload: the focus only decides whether the page notifies, nothing is read again.
    // eslint-disable-next-line no-restricted-syntax
    window.addEventListener('focus', evaluate);
    window.addEventListener('blur', evaluate);
    const stopPreferences = onWindowEvent(AGENT_NOTIFICATION_PREFERENCES_EVENT, evaluate);
    let stopShellFocus: (() => void) | null = null;
    let stopped = false;
    if (isDesktopShell()) {
      listenWindowFocus(evaluate).then(
        (stop) => {
          if (stopped) stop();
          else stopShellFocus = stop;
        },
        () => undefined,
      );
    }
    this.cleanups = [
      () => document.removeEventListener('pointerdown', askOnFirstPress, true),
      () => document.removeEventListener('visibilitychange', evaluate),
      () => window.removeEventListener('focus', evaluate),
      () => window.removeEventListener('blur', evaluate),
      stopPreferences,
      () => {
        stopped = true;
        stopShellFocus?.();
      },
    ];
    evaluate();
  }

  /** Stops everything of this user, including the chat a notification would open on the next focus. */
  stop(): void {
    if (!this.active) return;
    this.active = false;
    for (const cleanup of this.cleanups) cleanup();
    this.cleanups = [];
    this.stopTimer();
    this.poll.drop();
    this.workingSince.clear();
    forgetChatToOpenOnFocus();
    this.setOffer(HIDDEN_OFFER);
  }

  /** "Turn on alerts": asks for permission and turns alerts on, or shows the refusal. */
  async enableAlerts(save: (preferences: NotificationPreferences) => void): Promise<void> {
    const permission = await requestNotificationPermission();
    const preferences = loadNotificationPreferences(this.userId);
    if (permission !== 'granted') {
      save({ ...preferences, permissionDenied: true });
      this.setOffer({ shown: true, denied: true });
      return;
    }
    save({ ...preferences, completions: true, decisions: true, permissionDenied: false, offerDismissed: true });
    this.setOffer(HIDDEN_OFFER);
  }

  /** "Not now": the offer does not come back. */
  dismissOffer(save: (preferences: NotificationPreferences) => void): void {
    save({ ...loadNotificationPreferences(this.userId), offerDismissed: true });
    this.setOffer(HIDDEN_OFFER);
  }

  private stopTimer(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }

  private async evaluate(): Promise<void> {
    this.stopTimer();
    const preferences = loadNotificationPreferences(this.userId);
    const isFocused = await focused();
    if (!this.active) return;
    if (!isHidden() && isFocused && !isOfferEligible(preferences)) return;
    // Two evaluations may overlap: the later one's timer is the only one.
    this.stopTimer();
    void this.runPoll();
    this.timer = setInterval(() => void this.runPoll(), POLL_INTERVAL_MS);
  }

  private async runPoll(): Promise<void> {
    try {
      await this.pollOnce();
    } catch {
      // Every failure ends this poll silently; the next one starts afresh.
    }
  }

  private async pollOnce(): Promise<void> {
    const away = isHidden() || !(await focused());
    if (!this.active) return;
    if (!away && !isOfferEligible(loadNotificationPreferences(this.userId))) return;
    this.poll.drop();
    await this.poll.run();
  }

  /** Reads the statuses, counts the unseen results while hidden and announces what is new while away. */
  private async readAndAnnounce(signal: AbortSignal): Promise<ChatRunStatus[]> {
    const preferences = loadNotificationPreferences(this.userId);
    const statuses = [...(await fetchChatRunStatuses(signal)).values()];
    signal.throwIfAborted();
    const away = isHidden() || !(await focused());
    signal.throwIfAborted();
    if (isHidden()) {
      const count = countUnseenResults(statuses);
      document.title = windowTitleWithCount(count);
      setDesktopBadge(count).catch(() => undefined);
    }
    if (away) {
      await deliverAgentNotifications({
        userId: this.userId,
        preferences,
        statuses,
        signal,
        texts: fixedTexts('settings'),
        open: (chatId) => this.open(chatId),
        ...(this.options.now ? { now: this.options.now } : {}),
      });
    }
    return statuses;
  }

  /** Shows the offer once a run has worked for long enough while alerts are off, and hides it otherwise. */
  private followOffer(statuses: readonly ChatRunStatus[]): void {
    if (!isOfferEligible(loadNotificationPreferences(this.userId))) {
      this.setOffer(HIDDEN_OFFER);
      return;
    }
    const now = (this.options.now ?? Date.now)();
    const working = new Set(statuses.filter((status) => status.indicator === 'working').map((status) => status.runId));
    for (const runId of working) if (!this.workingSince.has(runId)) this.workingSince.set(runId, now);
    for (const runId of [...this.workingSince.keys()]) if (!working.has(runId)) this.workingSince.delete(runId);
    const longest = Math.min(...this.workingSince.values());
    if (this.workingSince.size > 0 && now - longest >= OFFER_AFTER_WORKING_MS) {
      if (!this.offer.shown) this.setOffer({ shown: true, denied: false });
    } else {
      this.setOffer(HIDDEN_OFFER);
    }
  }

  private setOffer(offer: OfferState): void {
    if (offer.shown === this.offer.shown && offer.denied === this.offer.denied) return;
    this.offer = offer;
    for (const listener of [...this.listeners]) listener();
  }
}
