// The update state machine of the page: when to look for an update, what was found, and the road
// through download, install and restart. One operation runs at a time; a call made meanwhile is
// dropped. Failures become states, never rejections.
import type { UpdateDownloadEvent } from '../desktop/shellCommands';

export type UpdatePhase = 'idle' | 'available' | 'downloading' | 'installing' | 'installed' | 'restarting';

export interface UpdateState {
  readonly phase: UpdatePhase;
  /** The offered version; present in every phase but "idle". */
  readonly version?: string;
  /** Whole number 0..100, only while downloading or installing with a known total. */
  readonly percent?: number;
  /** Set by a failed install or restart. */
  readonly error?: string;
}

/** An update that a check found; the shell keeps it until it is closed. */
export interface UpdateHandle {
  readonly version: string;
  readonly currentVersion: string;
  readonly date?: string | null;
  readonly body?: string | null;
  readonly rawJson: unknown;
  downloadAndInstall(onEvent: (event: UpdateDownloadEvent) => void): Promise<void>;
  close(): Promise<void>;
}

export interface UpdateDriver {
  /** An update handle, or null when there is nothing newer. */
  check(): Promise<UpdateHandle | null>;
  relaunch(): Promise<void>;
}

/** The failure texts that the machine puts in the state, in the interface language. */
export interface UpdateFailureTexts {
  installFailed(): string;
  restartFailed(): string;
}

export const ENGLISH_UPDATE_FAILURE_TEXTS: UpdateFailureTexts = {
  installFailed: () => 'Update could not be installed. Try again.',
  restartFailed: () => 'Could not restart. Close and reopen Quarlent to finish updating.',
};

const IDLE: UpdateState = Object.freeze({ phase: 'idle' });

/** Percent of a download: null while the total is unknown or 0. */
export function downloadPercent(downloaded: number, total: number | null): number | null {
  if (total === null || total === 0 || !Number.isFinite(total)) return null;
  return Math.min(100, Math.floor((downloaded * 100) / total));
}

function withPercent(phase: UpdatePhase, version: string, percent: number | null): UpdateState {
  return percent === null ? { phase, version } : { phase, version, percent };
}

function withoutError(state: UpdateState): UpdateState {
  const copy: { -readonly [Key in keyof UpdateState]: UpdateState[Key] } = { ...state };
  delete copy.error;
  return copy;
}

function closeQuietly(handle: UpdateHandle | null): void {
  if (!handle) return;
  try {
    handle.close().catch(() => undefined);
  } catch {
    // A handle that cannot be released is left to the shell.
  }
}

export class DesktopUpdater {
  private state: UpdateState = IDLE;
  private pending: UpdateHandle | null = null;
  private busy = false;
  private readonly listeners = new Set<() => void>();
  // Each failure is announced once, however many views follow the machine.
  private failureSerial = 0;
  private announcedFailure = 0;

  constructor(
    private readonly driver: UpdateDriver,
    private readonly texts: UpdateFailureTexts = ENGLISH_UPDATE_FAILURE_TEXTS,
  ) {}

  readonly snapshot = (): UpdateState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /**
   * The error text of the latest failure the first time it is asked for, else null. Every view may
   * ask after each change; only one of them gets to show the failure.
   */
  takeFailureNotice(): string | null {
    const { error } = this.state;
    if (error === undefined || this.announcedFailure === this.failureSerial) return null;
    this.announcedFailure = this.failureSerial;
    return error;
  }

  async check(): Promise<void> {
    if (this.busy || (this.state.phase !== 'idle' && this.state.phase !== 'available')) return;
    this.busy = true;
    try {
      const found = await this.driver.check();
      const previous = this.pending;
      this.pending = found;
      this.publish(found ? { phase: 'available', version: found.version } : IDLE);
      if (previous !== found) closeQuietly(previous);
    } catch {
      // A failed check (time-out, network, feed) leaves everything as it was and says nothing.
    } finally {
      this.busy = false;
    }
  }

  async install(): Promise<void> {
    const update = this.pending;
    if (this.busy || this.state.phase !== 'available' || !update) return;
    this.busy = true;
    const { version } = update;
    let downloaded = 0;
    let total: number | null = null;
    // Progress that trails the call's answer must not move the state back.
    let settled = false;
    try {
      this.publish({ phase: 'downloading', version });
      await update.downloadAndInstall((event) => {
        if (settled) return;
        switch (event.event) {
          case 'Started':
            total = typeof event.data.contentLength === 'number' ? event.data.contentLength : null;
            break;
          case 'Progress':
            if (Number.isFinite(event.data.chunkLength)) downloaded += event.data.chunkLength;
            break;
          case 'Finished':
            break;
          default: {
            const unknown: never = event;
            return unknown;
          }
        }
        this.publish(withPercent(event.event === 'Finished' ? 'installing' : 'downloading', version, downloadPercent(downloaded, total)));
      });
      settled = true;
      this.publish({ phase: 'installed', version });
      this.pending = null;
      closeQuietly(update);
    } catch {
      settled = true;
      this.publishFailure({ phase: 'available', version, error: this.texts.installFailed() });
    } finally {
      this.busy = false;
    }
  }

  async restart(): Promise<void> {
    if (this.busy || this.state.phase !== 'installed') return;
    this.busy = true;
    try {
      const rest = withoutError(this.state);
      this.publish({ ...rest, phase: 'restarting' });
      try {
        await this.driver.relaunch();
      } catch {
        this.publishFailure({ ...rest, phase: 'installed', error: this.texts.restartFailed() });
      }
    } finally {
      this.busy = false;
    }
  }

  private publishFailure(state: UpdateState): void {
    this.failureSerial += 1;
    this.publish(state);
  }

  private publish(state: UpdateState): void {
    this.state = state;
    for (const listener of [...this.listeners]) listener();
  }
}
