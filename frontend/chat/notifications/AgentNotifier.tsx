// The run notifier at the root of the page: active while a user is signed in, drawing nothing but
// the offer to turn alerts on.
import { useEffect, useLayoutEffect, useMemo, useSyncExternalStore } from 'react';
import { useNavigate } from 'react-router';
import { saveNotificationPreferences, useAuthSession } from '../../identity';
import { useTexts } from '../../platform/i18n';
import { routePath } from '../../platform/routing';
import { Button } from '../../platform/ui';
import { AgentNotifierEngine, type OfferState } from './AgentNotifierEngine';

const NO_OFFER: OfferState = { shown: false, denied: false };
const noSubscription = () => () => undefined;

export function AgentNotifier() {
  const { data } = useAuthSession();
  const userId = data?.user.id ?? null;
  const navigate = useNavigate();
  const engine = useMemo(() => (userId === null ? null : new AgentNotifierEngine(userId)), [userId]);
  useLayoutEffect(() => {
    engine?.setOpenAction((chatId) => void navigate(routePath('chat', { chatId })));
  }, [engine, navigate]);
  useEffect(() => {
    engine?.start();
    return () => engine?.stop();
  }, [engine]);
  const offer = useSyncExternalStore(engine?.subscribe ?? noSubscription, engine?.getOffer ?? (() => NO_OFFER));
  if (!engine || !offer.shown) return null;
  return <NotificationOffer engine={engine} denied={offer.denied} />;
}

interface NotificationOfferProps {
  engine: AgentNotifierEngine;
  denied: boolean;
}

function NotificationOffer({ engine, denied }: NotificationOfferProps) {
  const { t } = useTexts('settings');
  const save = (preferences: Parameters<typeof saveNotificationPreferences>[1]) => saveNotificationPreferences(engine.userId, preferences);
  const run = (action: () => unknown) => {
    try {
      void Promise.resolve(action()).catch(() => undefined);
    } catch {
      // Storage refused the preferences: the card stays as it was.
    }
  };
  return (
    <output
      data-slot="notification-offer"
      aria-live="polite"
      className="fixed right-4 bottom-4 z-50 flex w-80 flex-col gap-2 rounded-lg border border-border bg-popover p-4 text-popover-foreground shadow-lg"
    >
      <span className="text-sm font-semibold">{t('notifications.offer.title')}</span>
      <span className="text-sm text-muted-foreground">{denied ? t('notifications.denied') : t('notifications.offer.body')}</span>
      <span className="flex justify-end gap-2">
        <Button size="sm" variant="outline" onClick={() => run(() => engine.dismissOffer(save))}>
          {t('notifications.offer.dismiss')}
        </Button>
        {denied ? null : (
          <Button size="sm" onClick={() => run(() => engine.enableAlerts(save))}>
            {t('notifications.offer.enable')}
          </Button>
        )}
      </span>
    </output>
  );
}
