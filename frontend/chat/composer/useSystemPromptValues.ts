// The values of a prompt's system variables, computed when the prompt is inserted: today in the
// interface language, the signed-in user's and the active organization's names, the project's name.
import { useCallback } from 'react';
import { systemPromptValues, type SystemPromptValues } from '../../agents/contracts';
import { useActiveOrganization, useAuthSession } from '../../identity';
import { useFormatters } from '../../platform/i18n';

export function useSystemPromptValues(projectName: string | null): () => SystemPromptValues {
  const { data: session } = useAuthSession();
  const { data: organization } = useActiveOrganization();
  const formatters = useFormatters();
  const userName = session?.user.name ?? null;
  const organizationName = organization?.name ?? null;
  return useCallback(
    () => systemPromptValues({ date: formatters.date(new Date()), userName, organizationName, projectName }),
    [formatters, userName, organizationName, projectName],
  );
}
