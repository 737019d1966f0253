import { RoutePlaceholder } from '../../platform';

export function NewParameterTablePage() {
  return <RoutePlaceholder name="NewParameterTablePage" />;
}
