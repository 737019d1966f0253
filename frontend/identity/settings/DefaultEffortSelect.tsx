// The reasoning effort new chats start with: the five levels under their labels, with the shown
// level's description. A choice is saved to the account before it shows; a failure keeps the level
// in effect and says so.
import { useId, useState } from 'react';
import { Alert, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../platform/ui';
import { EFFORT_LEVELS, isEffortLevel, type AgentRunEffort } from '../../chat/contracts';
import { useAuthSession } from '../auth/authStores';
import { saveDefaultEffort, shownEffort } from './defaultEffort';
import { DEFAULT_EFFORT_TEXTS, EFFORT_LEVEL_TEXTS } from './defaultEffortTexts';
import { useSingleFlightWrite } from './useSingleFlightWrite';

export function DefaultEffortSelect() {
  const id = useId();
  const accountDefault = useAuthSession().data?.user.defaultEffort;
  const [savedHere, setSavedHere] = useState<AgentRunEffort | null>(null);
  const shown = shownEffort(savedHere, accountDefault);
  const save = useSingleFlightWrite(async (level: AgentRunEffort) => setSavedHere(await saveDefaultEffort(level)));
  const choose = (value: string) => {
    if (isEffortLevel(value) && value !== shown && !save.busy) save.run(value);
  };
  return (
    <div data-slot="default-effort-select" className="flex flex-col gap-1.5">
      <Label htmlFor={id}>{DEFAULT_EFFORT_TEXTS.label}</Label>
      <Select value={shown} onValueChange={choose} disabled={save.busy}>
        <SelectTrigger id={id} className="w-full sm:w-64" aria-describedby={`${id}-description`}>
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {EFFORT_LEVELS.map((level) => (
            <SelectItem key={level} value={level}>
              {EFFORT_LEVEL_TEXTS[level].label}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      <p id={`${id}-description`} className="text-sm text-muted-foreground">
        {EFFORT_LEVEL_TEXTS[shown].description}
      </p>
      {save.failure === null ? null : <Alert variant="destructive">{DEFAULT_EFFORT_TEXTS.saveFailed}</Alert>}
    </div>
  );
}
