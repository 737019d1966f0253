// The feedback capture as the frame uses it: the screenshot taken before the dialog shows, the
// button, the shortcut, and the dialog; the code of the capture and of the dialog loads when the
// first report opens.
import { LoaderCircle, MessageSquareWarning } from 'lucide-react';
import { useCallback, useEffect, useEffectEvent, useRef, useState } from 'react';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { useTexts } from '../../platform/i18n';
import { afterNextPaint, onDemandModule } from '../../platform/routing';
import { chromeIconButtonClassName, KBD_HINT_CLASS, mergeClassNames, shortcutHint, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';

export const FEEDBACK_SHORTCUT_LABEL = '⌘⌥F';
/** The accessible key-shortcut value of the controls that open the feedback dialog. */
export const FEEDBACK_SHORTCUT_KEYS = 'Meta+Alt+F Control+Alt+F';

export type FeedbackCapturePhase = 'idle' | 'capturing' | 'open';

export interface FeedbackCapture {
  phase: FeedbackCapturePhase;
  isCapturing: boolean;
  isOpen: boolean;
  screenshot: Blob | null;
  open: () => void;
  close: () => void;
}

const feedbackDialogModule = onDemandModule(() => import('./FeedbackDialog'));
// The capture's code comes with the first report too; if it cannot load, the dialog opens without a picture.
const feedbackScreenshotModule = onDemandModule(() => import('./feedbackScreenshot'));

function captureScreenshot(): Promise<Blob | null> {
  return feedbackScreenshotModule.load().then(
    (module) => module.captureFeedbackScreenshot(),
    (error: unknown) => {
      console.warn('The feedback screenshot could not be taken', error);
      return null;
    },
  );
}

/** How long the capture waits for the frame that shows the busy state, where no frames are drawn. */
const BUSY_FRAME_LONGEST_WAIT_MS = 100;

/**
 * Opening takes the screenshot first and shows the dialog after it, so the picture holds the screen
 * as it was; a failed capture opens the dialog without one. The capture starts once the busy state
 * is drawn: it holds the page while it clones it, and the button would otherwise show nothing.
 */
export function useFeedbackCapture(): FeedbackCapture {
  const [phase, setPhase] = useState<FeedbackCapturePhase>('idle');
  const [screenshot, setScreenshot] = useState<Blob | null>(null);
  const phaseRef = useRef<FeedbackCapturePhase>('idle');
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const moveTo = useCallback((next: FeedbackCapturePhase) => {
    phaseRef.current = next;
    setPhase(next);
  }, []);
  const open = useCallback(() => {
    if (phaseRef.current !== 'idle') return;
    moveTo('capturing');
    feedbackDialogModule.preload();
    afterNextPaint(() => {
      void captureScreenshot().then((image) => {
        if (!mounted.current || phaseRef.current !== 'capturing') return;
        setScreenshot(image);
        moveTo('open');
      });
    }, BUSY_FRAME_LONGEST_WAIT_MS);
  }, [moveTo]);
  const close = useCallback(() => {
    moveTo('idle');
    setScreenshot(null);
  }, [moveTo]);
  return { phase, isCapturing: phase === 'capturing', isOpen: phase === 'open', screenshot, open, close };
}

export interface FeedbackDialogProps {
  open: boolean;
  screenshot: Blob | null;
  onClose: () => void;
}

const FeedbackDialogOnDemand = feedbackDialogModule.view((module) => module.FeedbackDialog);

/** The feedback dialog; its code is fetched the first time it opens, and stays for later openings. */
export function FeedbackDialog(props: FeedbackDialogProps) {
  const [wanted, setWanted] = useState(props.open);
  if (props.open && !wanted) setWanted(true);
  return wanted ? <FeedbackDialogOnDemand {...props} /> : null;
}

export interface FeedbackButtonProps {
  onOpen: () => void;
  isCapturing: boolean;
  className?: string;
}

/** The button that opens a report; while the screenshot is taken it is disabled and busy, shows a spinner, and a status says so. */
export function FeedbackButton({ onOpen, isCapturing, className }: FeedbackButtonProps) {
  const { t } = useTexts('common');
  const reducedMotion = usePrefersReducedMotion();
  const label = t('identity.sendFeedback');
  return (
    <>
      <Tooltip>
        <TooltipTrigger asChild>
          <button
            type="button"
            data-slot="feedback-button"
            data-testid="feedback-button"
            aria-label={label}
            aria-keyshortcuts={FEEDBACK_SHORTCUT_KEYS}
            disabled={isCapturing}
            aria-busy={isCapturing || undefined}
            // Disabled only while it captures: the spinner shows in full, under a busy cursor.
            className={mergeClassNames(chromeIconButtonClassName('size-8'), 'disabled:pointer-events-auto disabled:cursor-wait disabled:opacity-100', className)}
            onClick={onOpen}
          >
            {isCapturing ? (
              <LoaderCircle aria-hidden="true" className={reducedMotion ? undefined : 'animate-spin'} />
            ) : (
              <MessageSquareWarning aria-hidden="true" />
            )}
          </button>
        </TooltipTrigger>
        <TooltipContent side="top">
          {label}
          <kbd className={KBD_HINT_CLASS}>{shortcutHint('F', { alt: true })}</kbd>
        </TooltipContent>
      </Tooltip>
      <span role="status" className="sr-only">
        {isCapturing ? t('identity.capturingFeedback') : ''}
      </span>
    </>
  );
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
