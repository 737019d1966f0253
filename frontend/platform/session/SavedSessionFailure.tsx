// Shown in place of the application when the shell cannot read the saved session (a locked or
// missing keyring, say): the reason, what to do about it, and Retry, which reads the session again.
import { CircleAlert, LoaderCircle } from 'lucide-react';
import { Alert, AlertDescription } from '../ui/Alert';
import { Button } from '../ui/Button';
import { Card, CardContent } from '../ui/Card';
import { useBusyAction } from '../ui/useBusyAction';
import { SAVED_SESSION_RETRY_TEXT, hostSystem, savedSessionTexts, type HostSystem } from './savedSessionTexts';

export interface SavedSessionFailureProps {
  /** Reads the session again; the card goes away when it succeeds and stays when it fails. */
  onRetry: () => Promise<void>;
  system?: HostSystem;
}

export function SavedSessionFailure({ onRetry, system = hostSystem() }: SavedSessionFailureProps) {
  const texts = savedSessionTexts(system);
  const retry = useBusyAction(onRetry);
  return (
    <div data-slot="saved-session-failure" className="flex min-h-dvh items-center justify-center bg-background p-6 text-foreground">
      <Card className="w-full max-w-md border">
        <CardContent className="flex flex-col gap-4 p-6">
          <Alert variant="destructive">
            <CircleAlert aria-hidden="true" />
            <AlertDescription>{texts.failure}</AlertDescription>
          </Alert>
          {texts.steps.length > 0 && (
            <ol className="flex list-decimal flex-col gap-1.5 pl-5 text-sm text-muted-foreground">
              {texts.steps.map((step) => (
                <li key={step}>{step}</li>
              ))}
            </ol>
          )}
          {/* Stays enabled while busy, so keyboard focus stays on it; a second press is ignored. */}
          <Button variant="outline" className="w-full" aria-disabled={retry.busy} aria-busy={retry.busy} onClick={retry.run}>
            {retry.busy && <LoaderCircle aria-hidden="true" className="animate-spin" />}
            {SAVED_SESSION_RETRY_TEXT}
          </Button>
        </CardContent>
      </Card>
    </div>
  );
}
