// The feedback capture as the frame uses it: its open flag and shortcut. Taking the screenshot,
// the dialog and the button are drawn by later work; here the capture opens at once without a
// screenshot and the dialog and button draw nothing.
import { useCallback, useEffect, useEffectEvent, useState } from 'react';

export type FeedbackCapturePhase = 'idle' | 'capturing' | 'open';

export interface FeedbackCapture {
  phase: FeedbackCapturePhase;
  isCapturing: boolean;
  isOpen: boolean;
  screenshot: Blob | null;
  open: () => void;
  close: () => void;
}

export function useFeedbackCapture(): FeedbackCapture {
  const [phase, setPhase] = useState<FeedbackCapturePhase>('idle');
  const open = useCallback(() => setPhase((current) => (current === 'idle' ? 'open' : current)), []);
  const close = useCallback(() => setPhase('idle'), []);
  return { phase, isCapturing: phase === 'capturing', isOpen: phase === 'open', screenshot: null, open, close };
}

export interface FeedbackDialogProps {
  open: boolean;
  screenshot: Blob | null;
  onClose: () => void;
}

export function FeedbackDialog({ open }: FeedbackDialogProps) {
  return open ? <span hidden data-testid="feedback-dialog-open" /> : null;
}

export interface FeedbackButtonProps {
  disabled?: boolean;
  onClick: () => void;
  isCompact?: boolean;
}

export function FeedbackButton({ disabled = false }: FeedbackButtonProps) {
  return <span hidden data-slot="feedback-button" data-disabled={disabled || undefined} />;
}

/** Ctrl or Cmd with Alt and F, without Shift, matched by physical key. */
export function isFeedbackShortcut(event: Pick<KeyboardEvent, 'code' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey' | 'repeat'>): boolean {
  return !event.repeat && (event.ctrlKey || event.metaKey) && event.altKey && !event.shiftKey && event.code === 'KeyF';
}

export interface FeedbackShortcutOptions {
  onOpen: () => void;
  isCapturing: boolean;
  isOpen: boolean;
}

/** Opens the feedback capture from the keyboard, unless one runs or the dialog already shows. */
export function useFeedbackShortcut({ onOpen, isCapturing, isOpen }: FeedbackShortcutOptions): void {
  const fire = useEffectEvent(() => {
    if (!isCapturing && !isOpen) onOpen();
  });
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isFeedbackShortcut(event)) return;
      event.preventDefault();
      event.stopPropagation();
      fire();
    };
    window.addEventListener('keydown', onKeyDown, { capture: true });
    return () => window.removeEventListener('keydown', onKeyDown, { capture: true });
  }, []);
}
