// The offer of the desktop program shown to browser users. No download address is configured in
// this build, so the card never shows; it keeps its place in the sidebar's footer.
import { X } from 'lucide-react';
import { useState } from 'react';
import { useTexts } from '../i18n/useTexts';
import { isDesktopShell } from '../desktop/shellBridge';
import { chromeIconButtonClassName } from './chromeClasses';

/** The address of the desktop download offered in a browser; none is configured. */
export function desktopDownloadUrl(): string | null {
  return null;
}

export interface DesktopDownloadCardProps {
  isCollapsed: boolean;
  onDismiss?: () => void;
}

export function DesktopDownloadCard({ isCollapsed, onDismiss }: DesktopDownloadCardProps) {
  const { t } = useTexts('common');
  const [isDismissed, setDismissed] = useState(false);
  const url = desktopDownloadUrl();
  if (url === null || isCollapsed || isDismissed || isDesktopShell()) return null;
  return (
    <div data-slot="desktop-download-card" className="relative rounded-lg border border-border bg-card p-3 text-xs">
      <a href={url} target="_blank" rel="noopener noreferrer" className="font-medium text-foreground underline-offset-2 hover:underline">
        {t('identity.downloadApp')}
      </a>
      <button
        type="button"
        aria-label={t('toasts.dismiss')}
        className={chromeIconButtonClassName('absolute top-1 right-1 size-6')}
        onClick={() => {
          setDismissed(true);
          onDismiss?.();
        }}
      >
        <X aria-hidden="true" />
      </button>
    </div>
  );
}
