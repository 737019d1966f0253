// The parameter table list loads with the first page that shows it.
import { onDemandModule } from '../../platform';

const parameterTableList = onDemandModule(() => import('./ParameterTableList'));

export const ParameterTableListOnDemand = parameterTableList.view((module) => module.ParameterTableList);
