// Code that loads on demand can fail to load (an update replaced the files, the network dropped).
// The part of the page it belongs to then says so and offers a reload, instead of the error
// reaching the root and the whole page going blank; any other error goes on up.
import { Component, type ReactNode } from 'react';
import { useTexts } from '../i18n/useTexts';
import { Alert, AlertDescription, AlertTitle } from '../ui/Alert';
import { Button } from '../ui/Button';

const LOAD_FAILURE_MESSAGES = [
  'failed to fetch dynamically imported module',
  'error loading dynamically imported module',
  'importing a module script failed',
  // The bundler's own words when a style sheet the module needs fails to load.
  'unable to preload css',
];

/** Whether the error is a module or its style sheet that failed to load, as each browser words it. */
export function isOnDemandLoadFailure(error: unknown): boolean {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  const lower = message.toLowerCase();
  return LOAD_FAILURE_MESSAGES.some((text) => lower.includes(text));
}

function OnDemandLoadFailed() {
  const { t } = useTexts('common');
  return (
    <div className="flex justify-center p-6">
      <Alert variant="destructive" data-testid="on-demand-load-failed" className="max-w-lg">
        <AlertTitle>{t('onDemandLoadFailed.title')}</AlertTitle>
        <AlertDescription className="flex flex-col items-start gap-3">
          {t('onDemandLoadFailed.description')}
          <Button type="button" size="sm" variant="outline" onClick={() => window.location.reload()}>
            {t('onDemandLoadFailed.reload')}
          </Button>
        </AlertDescription>
      </Alert>
    </div>
  );
}

export interface OnDemandBoundaryProps {
  children: ReactNode;
  /** What a small part of the page shows in place of the full notice when its code fails to load. */
  failed?: ReactNode;
}

export class OnDemandBoundary extends Component<OnDemandBoundaryProps, { failure: Error | null }> {
  override state: { failure: Error | null } = { failure: null };

  static getDerivedStateFromError(failure: unknown): { failure: Error } {
    return { failure: failure instanceof Error ? failure : new Error(String(failure)) };
  }

  override render(): ReactNode {
    const { failure } = this.state;
    if (failure === null) return this.props.children;
    if (!isOnDemandLoadFailure(failure)) throw failure;
    return this.props.failed !== undefined ? this.props.failed : <OnDemandLoadFailed />;
  }
}
