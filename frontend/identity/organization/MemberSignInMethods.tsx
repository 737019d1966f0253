// A member's sign-in methods in the directory: loading, unavailable with a retry, not available, or
// one icon per method (Google, then password), each named and explained by a tooltip.
import { KeyRound } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import { Button, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import type { MemberSignInMethodsState } from './memberSignInMethods';

function GoogleMark() {
  return (
    <span aria-hidden="true" className="text-sm leading-none font-semibold">
      G
    </span>
  );
}

export function MemberSignInMethods({ state, userId }: { state: MemberSignInMethodsState; userId: string }) {
  const { t } = useTexts('members');
  switch (state.status) {
    case 'hidden':
      return null;
    case 'loading':
      return <span className="text-sm text-muted-foreground">{t('authMethods.loading')}</span>;
    case 'failed':
      return (
        <span className="flex items-center gap-2 text-sm text-muted-foreground">
          {t('authMethods.unavailable')}
          <Button type="button" variant="ghost" size="sm" onClick={state.retry}>
            {t('authMethods.retry')}
          </Button>
        </span>
      );
    case 'ready': {
      const entry = state.byUserId.get(userId);
      const methods = [
        { present: entry?.google === true, label: t('authMethods.google'), icon: <GoogleMark /> },
        { present: entry?.password === true, label: t('authMethods.password'), icon: <KeyRound aria-hidden="true" /> },
      ].filter((method) => method.present);
      if (methods.length === 0) return <span className="text-sm text-muted-foreground">{t('authMethods.notAvailable')}</span>;
      return (
        <span className="flex items-center gap-1">
          {methods.map((method) => (
            <Tooltip key={method.label}>
              <TooltipTrigger asChild>
                <Button type="button" variant="ghost" size="icon" aria-label={method.label} className="size-7">
                  {method.icon}
                </Button>
              </TooltipTrigger>
              <TooltipContent>{method.label}</TooltipContent>
            </Tooltip>
          ))}
        </span>
      );
    }
    default: {
      const unexpected: never = state;
      return unexpected;
    }
  }
}
