// What the composer's dictation controls work out: the elapsed time shown while dictating, the
// hold-to-record gesture, and the entries of the microphone menu.

export const HOLD_TO_RECORD_MIN_MS = 300;

/** Whole seconds as "m:ss" ("0:00" at first). */
export function formatDictationElapsed(elapsedMs: number): string {
  const seconds = Math.max(0, Math.floor(elapsedMs / 1000));
  return `${String(Math.floor(seconds / 60))}:${String(seconds % 60).padStart(2, '0')}`;
}

export interface HoldGestureActions {
  now: () => number;
  start: () => void;
  /** A hold shorter than the threshold: the dictation is dropped. */
  cancel: () => void;
  /** A long enough hold: the dictation is stopped and its text appended. */
  stop: () => void;
}

export interface HoldGesture {
  /** Starts a hold; a press while one is held is ignored. Answers whether a hold started. */
  press: () => boolean;
  /** Ends the hold, if any. */
  release: () => void;
  isHeld: () => boolean;
}

export function holdGesture(actions: HoldGestureActions): HoldGesture {
  let pressedAt: number | null = null;
  return {
    press() {
      if (pressedAt !== null) return false;
      pressedAt = actions.now();
      actions.start();
      return true;
    },
    release() {
      if (pressedAt === null) return;
      const held = actions.now() - pressedAt;
      pressedAt = null;
      if (held < HOLD_TO_RECORD_MIN_MS) actions.cancel();
      else actions.stop();
    },
    isHeld: () => pressedAt !== null,
  };
}

export interface MicrophoneInput {
  deviceId: string;
  label: string;
  kind: string;
}

export interface MicrophoneOption {
  /** Null for the system default. */
  deviceId: string | null;
  label: string;
}

export interface MicrophoneOptions {
  options: MicrophoneOption[];
  /** No input has a label yet: the microphone was never allowed. */
  needsPermission: boolean;
}

export interface MicrophoneLabels {
  systemDefault: string;
  numbered: (number: number) => string;
}

/** The menu's entries for the listed devices: the system default first, then each real input. */
export function microphoneOptions(devices: readonly MicrophoneInput[], labels: MicrophoneLabels): MicrophoneOptions {
  const inputs = devices.filter((device) => device.kind === 'audioinput');
  if (inputs.length > 0 && inputs.every((input) => input.label === '')) {
    return { options: [{ deviceId: null, label: labels.systemDefault }], needsPermission: true };
  }
  const defaultInput = inputs.find((input) => input.deviceId === 'default');
  const options: MicrophoneOption[] = [{ deviceId: null, label: defaultInput?.label || labels.systemDefault }];
  inputs.forEach((input, index) => {
    if (input.deviceId === 'default' || input.deviceId === 'communications') return;
    options.push({ deviceId: input.deviceId, label: input.label || labels.numbered(index + 1) });
  });
  return { options, needsPermission: false };
}

/** The checked entry: the chosen device when it is listed, else the system default. */
export function checkedMicrophone(options: readonly MicrophoneOption[], chosen: string | null): string | null {
  return chosen !== null && options.some((option) => option.deviceId === chosen) ? chosen : null;
}
