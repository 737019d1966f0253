// The composer's dictation controls, loaded once the thread offers dictation: while a dictation is
// being transcribed a busy spinner; while one runs a stop button with the elapsed time; otherwise the
// dictate button (a click, or a hold when hold-to-record is on) beside the microphone menu.
import { Loader2, Mic } from 'lucide-react';
import { useEffect, useRef, useState, useSyncExternalStore, type KeyboardEvent, type PointerEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { onDemandModule } from '../../platform/routing';
import { Button, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import { useComposerRuntime, useComposerState, useThreadState } from '../runtime/ChatRuntimeProvider';
import { cancelActiveDictation, isDictationFinalizing, subscribeDictationFinalizing } from '../dictation/dictationAdapter';
import { formatDictationElapsed, holdGesture } from '../dictation/dictationControls';
import { useDictationHoldToRecord } from '../dictation/dictationSettings';

export const ELAPSED_REFRESH_MS = 500;

const microphoneMenu = onDemandModule(() => import('./MicrophoneMenu'));
const MicrophoneMenuOnDemand = microphoneMenu.view(
  (module) => module.MicrophoneMenu,
  ({ disabled }) => <MicrophoneMenuStandIn disabled={disabled} />,
);

function MicrophoneMenuStandIn({ disabled }: { disabled: boolean }) {
  const { t } = useTexts('chat');
  return (
    <Button type="button" size="icon" variant="ghost" disabled={disabled} aria-label={t('dictation.mic.options')} className="w-5 rounded-full">
      <span aria-hidden="true" className="text-xs">▾</span>
    </Button>
  );
}

function useDictationFinalizing(): boolean {
  return useSyncExternalStore(subscribeDictationFinalizing, isDictationFinalizing, () => false);
}

function StopDictationButton() {
  const { t } = useTexts('chat');
  const composer = useComposerRuntime();
  const [since] = useState(() => Date.now());
  const [now, setNow] = useState(since);
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), ELAPSED_REFRESH_MS);
    return () => clearInterval(timer);
  }, []);
  const label = t('dictation.mic.stop');
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button type="button" size="sm" variant="destructive" aria-label={label} onClick={() => composer.stopDictation()} className="gap-1.5 rounded-full tabular-nums">
          <span aria-hidden="true" className="size-2 rounded-full bg-background motion-safe:animate-pulse" />
          <span data-testid="chat-dictation-elapsed">{formatDictationElapsed(now - since)}</span>
        </Button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

function isHoldKey(event: KeyboardEvent): boolean {
  return event.key === ' ' || event.key === 'Enter';
}

function DictateButton({ disabled, holdToRecord, onHeldChange }: { disabled: boolean; holdToRecord: boolean; onHeldChange: (held: boolean) => void }) {
  const { t } = useTexts('chat');
  const composer = useComposerRuntime();
  const [gesture] = useState(() =>
    holdGesture({
      now: () => performance.now(),
      start: () => composer.startDictation(),
      cancel: () => cancelActiveDictation(),
      stop: () => composer.stopDictation(),
    }),
  );
  const releaseRef = useRef<() => void>(() => undefined);

  useEffect(() => {
    const release = () => {
      if (!gesture.isHeld()) return;
      window.removeEventListener('pointerup', release);
      window.removeEventListener('pointercancel', release);
      gesture.release();
      onHeldChange(false);
    };
    releaseRef.current = release;
    // The button going away ends the hold.
    return release;
  }, [gesture, onHeldChange]);

  const press = () => {
    if (!gesture.press()) return;
    onHeldChange(true);
  };

  const label = holdToRecord ? t('dictation.mic.holdTooltip') : t('dictation.mic.dictate');
  const holdHandlers = holdToRecord
    ? {
        onPointerDown: (event: PointerEvent) => {
          if (event.button !== 0 || disabled || gesture.isHeld()) return;
          window.addEventListener('pointerup', releaseRef.current);
          window.addEventListener('pointercancel', releaseRef.current);
          press();
        },
        onPointerLeave: () => releaseRef.current(),
        onKeyDown: (event: KeyboardEvent) => {
          if (!isHoldKey(event)) return;
          event.preventDefault();
          if (event.repeat || disabled) return;
          press();
        },
        onKeyUp: (event: KeyboardEvent) => {
          if (!isHoldKey(event)) return;
          event.preventDefault();
          releaseRef.current();
        },
      }
    : { onClick: () => composer.startDictation() };

  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button
          type="button"
          size="icon"
          variant="ghost"
          disabled={disabled}
          aria-label={label}
          data-testid="chat-dictation-dictate"
          className="touch-none rounded-full select-none data-[held=true]:bg-destructive data-[held=true]:text-background"
          data-held={gesture.isHeld()}
          {...holdHandlers}
        >
          <Mic aria-hidden="true" />
        </Button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

export function DictationControls() {
  const { t } = useTexts('chat');
  const isRunning = useThreadState((state) => state.isRunning);
  const dictating = useComposerState((state) => state.dictation !== null);
  const finalizing = useDictationFinalizing();
  const holdToRecord = useDictationHoldToRecord();
  const [held, setHeld] = useState(false);
  useEffect(() => microphoneMenu.preloadWhenIdle(), []);

  if (finalizing && !held) {
    return (
      <Button type="button" size="icon" variant="ghost" disabled aria-label={t('dictation.mic.transcribing')} className="rounded-full">
        <Loader2 aria-hidden="true" className="motion-safe:animate-spin" />
      </Button>
    );
  }
  // A held button stays while its dictation runs, so the hold ends where it began.
  if (dictating && !held) return <StopDictationButton />;
  return (
    <div className="flex items-center">
      <DictateButton disabled={isRunning} holdToRecord={holdToRecord} onHeldChange={setHeld} />
      <MicrophoneMenuOnDemand disabled={isRunning} />
    </div>
  );
}
