// The lines a chat view shows above its composer about the turn: the turn error with "Retry" (held
// back while the server asks for a wait), a message that was not sent with its "Retry", the
// standalone view's banner, the notice that a result is being fetched again, and the one that a
// message will go once the stop finishes.
import { useEffect, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, AlertTitle, Button } from '../../platform/ui';
import { RESULT_REFRESH_NOTICE } from '../controller/resultRefreshRecovery';
import { turnErrorTextKey } from '../messages/turnFailureText';
import { retryWaitText } from './turnErrorText';

/** The seconds left of a wait that started when the value arrived, ticking every second. */
export function useCountdown(seconds: number | null): number {
  const waits = seconds !== null && seconds > 0;
  const [left, setLeft] = useState(waits ? seconds : 0);
  const [source, setSource] = useState(seconds);
  if (source !== seconds) {
    setSource(seconds);
    setLeft(waits ? seconds : 0);
  }
  useEffect(() => {
    if (seconds === null || seconds <= 0) return;
    const deadline = Date.now() + seconds * 1000;
    const timer = setInterval(() => {
      const rest = Math.max(0, (deadline - Date.now()) / 1000);
      setLeft(rest);
      if (rest <= 0) clearInterval(timer);
    }, 1000);
    return () => clearInterval(timer);
  }, [seconds]);
  return waits ? left : 0;
}

export interface ChatTurnErrorBannerProps {
  error: string;
  retryAfterSeconds: number | null;
  onRetry: () => void;
}

export function ChatTurnErrorBanner({ error, retryAfterSeconds, onRetry }: ChatTurnErrorBannerProps) {
  const { t } = useTexts('chat');
  const left = useCountdown(retryAfterSeconds);
  const key = turnErrorTextKey(error);
  return (
    <Alert variant="destructive" data-testid="chat-turn-error" className="flex items-start justify-between gap-3">
      <AlertDescription>
        {key ? t(key) : error}
        {left > 0 ? (
          <>
            {' '}
            <span data-testid="chat-turn-retry-wait">{t('activity.retryAvailableIn', { wait: retryWaitText(left) })}</span>
          </>
        ) : null}
      </AlertDescription>
      <Button type="button" size="sm" variant="outline" data-testid="chat-turn-retry-button" disabled={left > 0} onClick={onRetry}>
        {t('session.retry')}
      </Button>
    </Alert>
  );
}

export interface NotSentNoticeProps {
  /** The failure the message's start ended with. */
  failure: string;
  /** The chat is busy: a Retry would only wait. */
  disabled: boolean;
  onRetry: () => void;
}

/** The message above was not sent: why, and "Retry", which sends it again under its key. */
export function NotSentNotice({ failure, disabled, onRetry }: NotSentNoticeProps) {
  const { t } = useTexts('chat');
  const key = failure === '' ? null : turnErrorTextKey(failure);
  return (
    <Alert variant="destructive" data-testid="chat-not-sent" className="flex items-start justify-between gap-3">
      <div className="min-w-0">
        <AlertTitle>{t('session.notSent')}</AlertTitle>
        {failure !== '' ? <AlertDescription>{key ? t(key) : failure}</AlertDescription> : null}
      </div>
      <Button type="button" size="sm" variant="outline" data-testid="chat-not-sent-retry-button" disabled={disabled} onClick={onRetry}>
        {t('session.retry')}
      </Button>
    </Alert>
  );
}

export function ResultRefreshNotice() {
  return (
    <p role="status" aria-live="polite" className="px-1 text-sm text-muted-foreground">
      {RESULT_REFRESH_NOTICE}
    </p>
  );
}

export function ExternalEffectsNotice() {
  const { t } = useTexts('chat');
  return (
    <p role="status" aria-live="polite" data-testid="chat-turn-notice" className="px-1 text-sm text-muted-foreground">
      {t('activity.stoppedExternalEffects')}
    </p>
  );
}

export function SendAfterStopNotice() {
  const { t } = useTexts('common');
  return (
    <p role="status" aria-live="polite" data-testid="chat-send-after-stop" className="px-1 text-sm text-muted-foreground">
      {t('chatCancellation.sendsAfterStop')}
    </p>
  );
}

export interface StandaloneTurnBannerProps {
  isReconnecting: boolean;
  turnError: string | null;
  /** The wait the failed run asked for before Retry. */
  retryAfterSeconds: number | null;
  modelError: string | null;
  cancelledWithEffects: boolean;
  /** Retries the failed turn. */
  onRetry: () => void;
}

/**
 * The standalone view's banner: the model error first, then the turn error as the project chat
 * shows it (the member's words for a known failure, with Retry), else the stop notice.
 */
export function StandaloneTurnBanner({ isReconnecting, turnError, retryAfterSeconds, modelError, cancelledWithEffects, onRetry }: StandaloneTurnBannerProps) {
  if (isReconnecting && !modelError) return null;
  if (modelError) {
    return (
      <Alert variant="destructive" data-testid="chat-model-error">
        <AlertDescription>{modelError}</AlertDescription>
      </Alert>
    );
  }
  if (turnError) return <ChatTurnErrorBanner error={turnError} retryAfterSeconds={retryAfterSeconds} onRetry={onRetry} />;
  return cancelledWithEffects ? <ExternalEffectsNotice /> : null;
}
