// The toolbar's permission control: how freely the agent may change things. The page holds the
// settings and saves a choice; the budget goes back unchanged with every new level.
import { Check, ChevronDown, Eye, Hand, ShieldCheck, Zap, type LucideIcon } from 'lucide-react';
import { useTexts } from '../../platform/i18n';
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuTrigger, mergeClassNames } from '../../platform/ui';

export const AUTONOMY_LEVELS = ['observe', 'supervised', 'bounded', 'full_access'] as const;
export type AutonomyLevel = (typeof AUTONOMY_LEVELS)[number];

const LEVEL_ICONS: Readonly<Record<AutonomyLevel, LucideIcon>> = { observe: Eye, supervised: Hand, bounded: ShieldCheck, full_access: Zap };

const isAutonomyLevel = (value: string): value is AutonomyLevel => (AUTONOMY_LEVELS as readonly string[]).includes(value);

export interface AutonomyLevelControlProps {
  settings: { level: string; budget: number };
  locked: boolean;
  onChange: (level: string, budget: number) => void;
}

export function AutonomyLevelControl({ settings, locked, onChange }: AutonomyLevelControlProps) {
  const { t } = useTexts('chat');
  const level: AutonomyLevel = isAutonomyLevel(settings.level) ? settings.level : 'supervised';
  const Icon = LEVEL_ICONS[level];
  const label = t(`composerControls.permissionLevels.${level}.label`);
  const destructive = level === 'full_access';
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button
          type="button"
          variant="ghost"
          size="sm"
          disabled={locked}
          aria-label={`${t('composerControls.permissions')}: ${label}`}
          title={locked ? t('composerControls.permissionLocked') : t(`composerControls.permissionLevels.${level}.description`)}
          // Shrinks with a narrow composer, its label cut, rather than running under the model control.
          className={mergeClassNames('min-w-0 shrink gap-1 rounded-full px-2 text-xs', destructive && 'text-destructive')}
        >
          <Icon aria-hidden="true" className="size-3.5 shrink-0" />
          <span className="truncate">{label}</span>
          <ChevronDown aria-hidden="true" className="size-3.5 shrink-0 opacity-70" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent side="top" align="start" className="w-80">
        <DropdownMenuLabel>{t('composerControls.permissionQuestion')}</DropdownMenuLabel>
        {AUTONOMY_LEVELS.map((option) => {
          const OptionIcon = LEVEL_ICONS[option];
          const danger = option === 'full_access';
          return (
            <DropdownMenuItem
              key={option}
              onSelect={() => {
                if (option !== level) onChange(option, settings.budget);
              }}
              className="items-start gap-2"
            >
              <OptionIcon aria-hidden="true" className={mergeClassNames('mt-0.5 size-4 shrink-0', danger && 'text-destructive')} />
              <span className="flex min-w-0 flex-1 flex-col">
                <span className={mergeClassNames('font-medium', danger && 'text-destructive')}>{t(`composerControls.permissionLevels.${option}.label`)}</span>
                <span className={mergeClassNames('text-xs text-muted-foreground', danger && 'text-destructive/80')}>
                  {t(`composerControls.permissionLevels.${option}.description`)}
                </span>
              </span>
              {option === level ? <Check aria-hidden="true" className="mt-0.5 size-4 shrink-0" /> : <span className="size-4 shrink-0" />}
            </DropdownMenuItem>
          );
        })}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
