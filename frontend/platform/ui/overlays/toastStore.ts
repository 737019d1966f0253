// The page-wide toast list: one ordered list (newest last), its subscribers, and a dismissal
// timer per toast that can be paused while the user looks at the toast area.

export type ToastKind = 'success' | 'error';

export interface ToastAction {
  label: string;
  onClick: () => void;
}

export interface ToastRecord {
  id: number;
  kind: ToastKind;
  title: string;
  description?: string;
  action?: ToastAction;
  onDismiss?: () => void;
}

export interface ToastOptions {
  /** How long the toast stays; 4000 ms unless given. */
  durationMs?: number;
  /** Stays until dismissed. */
  persistent?: boolean;
  onDismiss?: () => void;
}

export const TOAST_DEFAULT_DURATION_MS = 4000;
export const TOAST_VISIBLE_LIMIT = 3;

interface ToastTimer {
  handle: ReturnType<typeof setTimeout> | undefined;
  remainingMs: number;
  startedAt: number;
}

type Listener = () => void;

let nextId = 1;
let toasts: readonly ToastRecord[] = [];
const listeners = new Set<Listener>();
const timers = new Map<number, ToastTimer>();
let paused = false;

function notify() {
  for (const listener of [...listeners]) listener();
}

function startTimer(id: number, timer: ToastTimer) {
  timer.startedAt = Date.now();
  timer.handle = setTimeout(() => dismissToast(id), timer.remainingMs);
}

function addToast(kind: ToastKind, title: string, description?: string, action?: ToastAction, options: ToastOptions = {}): number {
  const id = nextId++;
  const record: ToastRecord = { id, kind, title, description, action, onDismiss: options.onDismiss };
  toasts = [...toasts, record];
  if (!action && !options.persistent) {
    const timer: ToastTimer = { handle: undefined, remainingMs: Math.max(0, options.durationMs ?? TOAST_DEFAULT_DURATION_MS), startedAt: 0 };
    timers.set(id, timer);
    // While paused the timer waits, with its full duration, for the resume.
    if (!paused) startTimer(id, timer);
  }
  notify();
  return id;
}

export const toast = {
  success: (title: string, description?: string, action?: ToastAction, options?: ToastOptions) =>
    addToast('success', title, description, action, options),
  error: (title: string, description?: string, action?: ToastAction, options?: ToastOptions) =>
    addToast('error', title, description, action, options),
};

/** Stops the toast's timer, removes it, notifies and calls its `onDismiss`. Unknown ids do nothing. */
export function dismissToast(id: number): void {
  const record = toasts.find((item) => item.id === id);
  const timer = timers.get(id);
  if (timer?.handle !== undefined) clearTimeout(timer.handle);
  timers.delete(id);
  if (!record) return;
  toasts = toasts.filter((item) => item.id !== id);
  notify();
  record.onDismiss?.();
}

/** Stops every running timer, keeping the time each has left. */
export function pauseToastTimers(): void {
  if (paused) return;
  paused = true;
  const now = Date.now();
  for (const timer of timers.values()) {
    if (timer.handle === undefined) continue;
    clearTimeout(timer.handle);
    timer.handle = undefined;
    timer.remainingMs = Math.max(0, timer.remainingMs - (now - timer.startedAt));
  }
}

/** Starts every stopped timer again with the time it had left. */
export function resumeToastTimers(): void {
  if (!paused) return;
  paused = false;
  for (const [id, timer] of timers) {
    if (timer.handle === undefined) startTimer(id, timer);
  }
}

export function getToasts(): readonly ToastRecord[] {
  return toasts;
}

export function subscribeToToasts(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Clears the list, timers and paused flag without calling anyone; for tests. Ids keep counting. */
export function resetToastsForTesting(): void {
  for (const timer of timers.values()) if (timer.handle !== undefined) clearTimeout(timer.handle);
  timers.clear();
  toasts = [];
  paused = false;
  notify();
}
