// The root of the application: the theme around the router, and inside the router the language
// sync, the run notifier, the route switch, the toasts and the truncation tooltip, present on every
// page, signed in or not.
import { BrowserRouter } from 'react-router';
import { ThemeProvider } from '../appearance/ThemeProvider';
import { UiLanguageSync } from '../i18n/UiLanguageSync';
import { AppRoutes } from '../routing/AppRoutes';
import { useAuthSession } from '../../identity';
import { AgentNotifier } from '../routing/standIns/chrome';
import { GlobalTruncationTooltip } from '../ui/overlays/GlobalTruncationTooltip';
import { Toaster } from '../ui/overlays/Toaster';

export function AppRoot() {
  const { data, isPending } = useAuthSession();
  return (
    <ThemeProvider userId={isPending ? undefined : (data?.user.id ?? null)}>
      <BrowserRouter>
        <UiLanguageSync />
        <AgentNotifier />
        <AppRoutes />
        <Toaster />
        <GlobalTruncationTooltip />
      </BrowserRouter>
    </ThemeProvider>
  );
}
